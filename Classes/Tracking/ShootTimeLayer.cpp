/*
 * Drives a countdown bar and a set of stars, and reports the end of either to one delegate. start
 * and subTime both go through runCountdown, which replaces the bar's running action with a drain
 * to zero followed by timesUp. The time left is not stored but read from the bar's percentage of
 * m_fTime, so start must come before subTime. m_bPaused carries a pause over to a countdown begun
 * meanwhile.
 */
#include "Tracking/ShootTimeLayer.h"

#include "Component/CountdownPanel.h"
#include "Component/ScreenFit.h"
#include "Component/VornVisibleRect.h"
#include "Tracking/ShootTimeLayerDelegate.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr CountdownPanel::Pictures kPictures{"Content/FindDeer/time_1.png", "Content/FindDeer/time_2.png",
                                             "Content/FindDeer/time_3.png", "Content/FindDeer/grade_1.png"};
constexpr const char* kFullStarFile = "Content/FindDeer/grade_2.png";
// addScore uses the score as an index into m_vStars, so the maximum must match the number of stars
// in the panel.
static_assert(ShootTimeLayer::kMaxScore == CountdownPanel::kStarCount);

}  // namespace

ShootTimeLayer* ShootTimeLayer::createone() {
    auto* layer = new ShootTimeLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShootTimeLayer::~ShootTimeLayer() {
    for (engine::Sprite* star : m_vStars)
        star->release();
}

bool ShootTimeLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void ShootTimeLayer::initUI() {
    CountdownPanel::Parts panel = CountdownPanel::build(this, kPictures, kFrameTag, kOverlayTag, m_vStars);
    m_pTimeBar = panel.bar;
    VornVisibleRect::setPosition(panel.frame, 30.f, 288.f, false, false, true);
    ScreenFit::keepInControlArea(panel.frame);
}

void ShootTimeLayer::start(float seconds) {
    m_fTime = seconds;
    runCountdown(seconds, 100.f);
}

void ShootTimeLayer::subTime(float /*seconds*/) {
    // The product in double, as the game has always computed it, so the time left matches to the bit.
    const auto remaining = static_cast<float>(static_cast<double>(m_fTime) *
                                                  (static_cast<double>(m_pTimeBar->getPercentage()) * 0.01) -
                                              static_cast<double>(kPenaltySeconds));
    if (remaining > 0.f) {
        // With 60 s begun and the bar at 50 percent, 30 - 5 leaves 25 s and the bar jumps to 25 /
        // 60, about 41.7 percent. m_fTime keeps the full 60, so the bar drains at its old rate and
        // a later penalty still reads the right time.
        runCountdown(remaining, remaining / m_fTime * 100.f);
        return;
    }
    // Stopped first, so that the old countdown cannot reach its own timesUp after this one.
    m_pTimeBar->stopAllActions();
    timesUp();
}

void ShootTimeLayer::runCountdown(float seconds, float fromPercent) {
    m_pTimeBar->stopAllActions();
    m_pTimeBar->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, fromPercent, 0.f),
                                                    engine::CallFunc::create([this] { timesUp(); })}));
    // Stopping the bar's actions forgets its pause; a countdown restarted while paused must wait too.
    if (m_bPaused) m_pTimeBar->pause();
}

void ShootTimeLayer::resetTimer() {
    m_pTimeBar->stopAllActions();
    resetScore();
}

void ShootTimeLayer::resetScore() {
    m_iScore = 0;
    clearStars();
}

void ShootTimeLayer::clearStars() {
    for (engine::Sprite* star : m_vStars)
        star->setDisplayFrameWithFile(kPictures.emptyStar);
}

void ShootTimeLayer::addScore() {
    if (m_iScore >= kMaxScore) return;
    engine::Sprite* star = m_vStars[static_cast<size_t>(m_iScore)];
    ++m_iScore;
    CountdownPanel::fillStar(star, kFullStarFile, m_starSparkle);

    // Reached once per round, since further calls return at the top until resetScore.
    if (m_iScore == kMaxScore && m_pDelegate) m_pDelegate->onGameComplete();
}

void ShootTimeLayer::pause() {
    m_bPaused = true;
    engine::Layer::pause();
    // The countdown is an action of the bar, not of this layer, so without this call time would
    // run on during a pause.
    m_pTimeBar->pause();
}

void ShootTimeLayer::resume() {
    m_bPaused = false;
    engine::Layer::resume();
    m_pTimeBar->resume();
}

void ShootTimeLayer::setDelegate(ShootTimeLayerDelegate* delegate) {
    m_pDelegate = delegate;
    engine::log("pDelegate = %p", static_cast<void*>(delegate));
}

void ShootTimeLayer::timesUp() {
    engine::log("m_pDelegate = %p", static_cast<void*>(m_pDelegate));
    if (m_pDelegate) m_pDelegate->onTimesUp();
}
