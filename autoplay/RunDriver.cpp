/*
 * Ties the optional players and the watchdog to a host's frame loop. The host calls beforeFrame
 * and afterFrame around each frame, ends the run once shouldStop says so, then calls finish for
 * the closing line and status. With both players on, the autoplayer moves first and finish reports
 * on it alone.
 */
#include "autoplay/RunDriver.h"

#include "autoplay/Autoplayer.h"
#include "autoplay/Monkey.h"

namespace {

// A pause (background, an ad) longer than this with the frame loop stopped is a fault.
constexpr int64_t kLoopLimitFrames = 20 * 60;

}  // namespace

RunDriver::RunDriver(const Settings& settings)
    : m_watchdog(static_cast<int64_t>(settings.stuckSeconds * 60.0), kLoopLimitFrames) {
    if (settings.autoplay)
        m_autoplayer = std::make_unique<Autoplayer>(settings.photoFolder, false, settings.pace);
    // Tests whether a seed was given, not its value: seed 0 starts a monkey too.
    if (settings.monkeySeed)
        m_monkey =
            std::make_unique<Monkey>(static_cast<uint32_t>(*settings.monkeySeed), settings.photoFolder);
}

// Defined here because unique_ptr must see the full Autoplayer and Monkey to delete them, and the
// header only declares them.
RunDriver::~RunDriver() = default;

void RunDriver::beforeFrame(ScriptTarget& target) {
    if (m_autoplayer) m_autoplayer->playFrame(target);
    if (m_monkey) m_monkey->playFrame(target);
}

void RunDriver::afterFrame() {
    if (isActive()) m_watchdog.observe();
}

// A monkey alone never finishes: short of getting stuck, it runs until the host ends the run.
bool RunDriver::shouldStop() const {
    return m_watchdog.isStuck() ||
           (m_autoplayer && (m_autoplayer->isFinished() || !m_autoplayer->failure().empty()));
}

// Host 2 with driver 3 (stuck) gives 3, host 2 with driver 4 (unfinished) gives 2, and host 0 with
// driver 4 gives 4.
int RunDriver::overallStatus(int hostStatus, int driverStatus) {
    return hostStatus == 0 || driverStatus == kStuckStatus ? driverStatus : hostStatus;
}

int RunDriver::finish(std::FILE* out) const {
    std::string scenes;
    for (const std::string& name : m_watchdog.scenesSeen())
        if (name != "TransitionFade") scenes += " " + name;
    if (m_autoplayer) {
        // Tested before isFinished(), so a run the watchdog calls stuck is reported as stuck even
        // if the autoplayer got to its end.
        if (m_watchdog.isStuck()) {
            std::fprintf(out, "autoplay: stuck: %s\n", m_watchdog.reason().c_str());
            return kStuckStatus;
        }
        if (!m_autoplayer->failure().empty()) {
            std::fprintf(out, "autoplay: stuck: %s\n", m_autoplayer->failure().c_str());
            return kStuckStatus;
        }
        if (!m_autoplayer->isFinished()) {
            std::fprintf(out, "autoplay: did not reach the DressUpLayer finish page; last scene %s\n",
                         m_watchdog.currentScene().c_str());
            return kUnfinishedStatus;
        }
        std::fprintf(out, "autoplay: reached DressUpLayer finish page, photo %s (%llu events, scenes:%s)\n",
                     m_autoplayer->photoPath().c_str(),
                     static_cast<unsigned long long>(m_autoplayer->eventsSent()), scenes.c_str());
        return 0;
    }
    if (m_monkey) {
        std::fprintf(out, "monkey: %llu events, %d scene changes, %d stuck (scenes:%s)\n",
                     static_cast<unsigned long long>(m_monkey->eventsSent()), m_watchdog.sceneChanges(),
                     m_watchdog.isStuck() ? 1 : 0, scenes.c_str());
        if (m_watchdog.isStuck()) {
            std::fprintf(out, "monkey: stuck: %s\n", m_watchdog.reason().c_str());
            return kStuckStatus;
        }
    }
    return 0;
}
