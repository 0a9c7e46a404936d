/*
 * Plays the game frame by frame on a hand-driven clock, drawing into an offscreen GL surface or a
 * null renderer, and turns the outcome into an exit status. Each pass of the loop feeds script and
 * autoplay input, loses the context where asked, runs the director once, writes the captures due,
 * then moves the clock on. The script player and the driver get the host itself as their target,
 * so input comes back through the small methods at the end. Session, renderer and context are
 * nested so that the session ends first and the context last.
 */
#include "desktop/host/HeadlessHost.h"

#include <cstdio>
#include <memory>

#include "Shell/NotifyNames.h"
#include "autoplay/RunDriver.h"
#include "desktop/host/DemoAdOverlay.h"
#include "desktop/host/GameSession.h"
#include "desktop/host/SceneDumper.h"
#include "desktop/host/Screenshot.h"
#include "desktop/host/ScriptPlayer.h"
#include "desktop/services/DesktopAdHost.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/render/null/NullRenderer.h"

namespace {

// The start of a frame, rounded to the nearest microsecond and worked out from the frame number,
// so that rounding errors do not add up. Frames 1, 2 and 3 start at 16667, 33333 and 50000.
int64_t microsecondsAtFrame(int64_t frame) {
    return (frame * 1000000 + 30) / 60;
}

// A lost context, as a phone's GL surface loses it: every GL object goes; the renderer makes its
// own again and the game redraws what it keeps.
bool loseContext(engine::EglOffscreenContext& context, engine::Gles2Renderer& renderer) {
    engine::log("HeadlessHost: the GL context is lost");
    const int width = context.width();
    const int height = context.height();
    context.destroy();
    if (!context.create(width, height)) return false;
    // The new context has its own framebuffer, so the renderer is given it before it rebuilds its
    // GL objects. The notification comes last, when there is something to draw with again.
    renderer.setScreenFramebuffer(context.framebuffer());
    renderer.reloadAfterContextLoss();
    engine::NotificationCenter::getInstance()->postNotification(kNotifyComeToForeground);
    return true;
}

}  // namespace

HeadlessHost::HeadlessHost(const Options& options, std::vector<ScriptEvent> script)
    : m_options(options), m_script(std::move(script)) {}

int HeadlessHost::run(engine::Application& app) {
    // Frames are numbered from 0 to frames - 1. A run of 10 s has 600 of them, so a capture at 10
    // s would fall on frame 600 and is refused before any context is made.
    const int64_t frames = ScriptPlayer::frameAt(m_options.headlessSeconds());
    for (const auto* list : {&m_options.screenshots, &m_options.dumps}) {
        for (const Options::TimedFile& capture : *list) {
            if (ScriptPlayer::frameAt(capture.seconds) >= frames) {
                std::fprintf(stderr,
                             "velvetfinch: the capture %s at %g s falls after the end of the run (%g s)\n",
                             capture.path.c_str(), capture.seconds, m_options.headlessSeconds());
                return 2;
            }
        }
    }

    // Declared first so that it outlives everything that draws with it.
    engine::EglOffscreenContext context;
    std::unique_ptr<engine::Renderer> renderer;
    // Borrowed from `renderer`, and null with --no-render. Later it tells whether there is a
    // context to lose and a surface for resize() to change.
    engine::Gles2Renderer* gles = nullptr;
    if (m_options.noRender) {
        renderer = std::make_unique<engine::NullRenderer>();
    } else if (context.create(m_options.width, m_options.height)) {
        auto made = engine::Gles2Renderer::create(context.framebuffer());
        gles = made.get();
        renderer = std::move(made);
    }
    if (!renderer) {
        std::fprintf(stderr, "velvetfinch: no offscreen GLES2 drawing here (%s); try --no-render\n",
                     context.lastError().c_str());
        return 1;
    }

    engine::ManualClock clock;
    engine::GLView view;
    view.setFrameSize(static_cast<float>(m_options.width), static_cast<float>(m_options.height));
    int status = 0;
    {
        // The session is declared after the overlay, so it shuts down first, while overlay and
        // renderer still exist. The early returns below keep that order too, because renderer and
        // context are declared further out.
        DemoAdOverlay overlay;
        GameSession session(m_options);
        std::string error;
        if (!session.prepare(nullptr, error)) {
            std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
            return 1;
        }
        session.useScreen(view, renderer.get());
        if (!session.launch(app, error)) {
            std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
            return 1;
        }
        // Script events can reach background(), foreground() and resize() from the first
        // playFrame() on, and these use m_app unchecked, so it is set before the loop.
        m_app = &app;
        m_screen = gles ? &context : nullptr;

        engine::Director* director = engine::Director::getInstance();
        DesktopAdHost* ads = DesktopAdHost::getInstance();
        ScriptPlayer player(m_script);
        RunDriver driver(m_options.runSettings());
        bool driverStopped = false;
        int64_t frame = 0;
        for (; frame < frames && !director->isEnded() && !driverStopped; ++frame) {
            player.playFrame(frame, *this);
            driver.beforeFrame(*this);
            for (double loss : m_options.contextLosses) {
                // Comes before mainLoop(), so the frame at the time of the loss is already drawn
                // with the new context.
                if (ScriptPlayer::frameAt(loss) == frame && gles && !loseContext(context, *gles)) {
                    std::fprintf(stderr, "velvetfinch: the GL context cannot be made again: %s\n",
                                 context.lastError().c_str());
                    return 1;
                }
            }
            ads->tick();
            director->mainLoop();
            // Drawn over the finished frame and ahead of the screenshots, so a capture shows the
            // ad as well.
            if (ads->isShowingDemoAd()) overlay.draw(*renderer, view, ads->demoAdFramesLeft());
            // A failed write only marks the status; the run goes on to the other captures. Several
            // may be due at one frame, so the whole list is searched.
            for (const Options::TimedFile& shot : m_options.screenshots) {
                if (ScriptPlayer::frameAt(shot.seconds) == frame && !Screenshot::save(context, shot.path))
                    status = 1;
            }
            for (const Options::TimedFile& dump : m_options.dumps) {
                if (ScriptPlayer::frameAt(dump.seconds) == frame &&
                    !SceneDumper::writeRunningScene(dump.path))
                    status = 1;
            }
            // Taking the difference of two rounded times gives steps of 16667, 16666, 16667 and so
            // on, and 60 frames add up to exactly 1000000.
            clock.advanceMicroseconds(microsecondsAtFrame(frame + 1) - microsecondsAtFrame(frame));
            driver.afterFrame();
            // `frame` is still incremented before the loop sees the stop. Stopping in frame 99
            // leaves it at 100, the number of frames played: captures at 99 were written, those
            // from 100 on are reported below.
            driverStopped = driver.shouldStop();
        }
        if (frame < frames) {
            // The game quit, or the autoplayer finished or got stuck: later captures never came.
            if (!driverStopped)
                engine::log("HeadlessHost: the game ended itself at %.3f s",
                            static_cast<double>(frame) / 60.0);
            for (const auto* list : {&m_options.screenshots, &m_options.dumps}) {
                for (const Options::TimedFile& capture : *list) {
                    if (ScriptPlayer::frameAt(capture.seconds) >= frame) {
                        engine::logError("HeadlessHost: %s not written: the run ended at %.3f s",
                                         capture.path.c_str(), static_cast<double>(frame) / 60.0);
                        status = 1;
                    }
                }
            }
        }
        std::printf("velvetfinch: %lld frames in %.3f s of game time\n", static_cast<long long>(frame),
                    static_cast<double>(frame) / 60.0);
        if (driver.isActive()) {
            std::fflush(stdout);
            status = RunDriver::overallStatus(status, driver.finish(stdout));
        }
        m_app = nullptr;
        m_screen = nullptr;
    }
    // Has to happen while the context is still there, since GL objects can only be deleted with
    // their context current.
    renderer.reset();
    return status;
}

void HeadlessHost::touch(engine::TouchPhase phase, int id, const engine::Vec2& location) {
    engine::Director::getInstance()->queueTouchInDesign(phase, id, location);
}

void HeadlessHost::back() {
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

void HeadlessHost::background() {
    m_app->applicationDidEnterBackground();
}

void HeadlessHost::foreground() {
    m_app->applicationWillEnterForeground();
}

void HeadlessHost::adLoaded(int adType) {
    DesktopAdHost::getInstance()->reportLoaded(adType);
}

void HeadlessHost::adFailed(int errorCode, int adType) {
    DesktopAdHost::getInstance()->reportFailed(errorCode, adType);
}

void HeadlessHost::adShown(int adType) {
    DesktopAdHost::getInstance()->reportShown(adType);
}

void HeadlessHost::adDismissed(int adType) {
    DesktopAdHost::getInstance()->reportDismissed(adType);
}

void HeadlessHost::resize(int width, int height) {
    // Without drawing there is no surface and the game is told straight away. If the surface
    // cannot take the new size, the game is not told and keeps its old layout.
    if (m_screen && !m_screen->resize(width, height)) return;
    m_app->resizeScreen(width, height);
}
