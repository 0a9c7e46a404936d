/*
 * Runs a timed round's countdown and star score, reporting both through the notification center.
 * init builds the bar and stars through CountdownPanel, so start and addScore can rely on them.
 * The countdown is an action sequence on the bar that ends in timesUp, while score notifications
 * reach addScore between onEnter and onExit.
 */
#include "Chase/TimeLayer.h"

#include "Component/CountdownPanel.h"
#include "Component/ScreenFit.h"
#include "Component/VornVisibleRect.h"
#include "Shell/NotifyNames.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr CountdownPanel::Pictures kPictures{"Content/shot/time_1.png", "Content/shot/time_2.png",
                                             "Content/shot/time_3.png", "Content/shot/grade_1.png"};
constexpr const char* kFullStarFile = "Content/shot/grade_2.png";
// addScore uses the score as an index into the stars, so both counts must agree.
static_assert(TimeLayer::kMaxScore == CountdownPanel::kStarCount);

}  // namespace

TimeLayer* TimeLayer::createone() {
    auto* layer = new TimeLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TimeLayer::~TimeLayer() {
    // Balances the retain that CountdownPanel::build took on each star.
    for (engine::Sprite* star : m_vStars)
        star->release();
}

bool TimeLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void TimeLayer::initUI() {
    CountdownPanel::Parts panel = CountdownPanel::build(this, kPictures, kFrameTag, kCoverTag, m_vStars);
    m_pTimeBar = panel.bar;
    VornVisibleRect::setPosition(panel.frame, 30.f, 250.f, true, false, true);
    ScreenFit::keepInControlArea(panel.frame);
}

void TimeLayer::start(float seconds) {
    // Drops a sequence still running, so its timesUp cannot fire in the middle of the new
    // countdown.
    m_pTimeBar->stopAllActions();
    m_fTime = seconds;
    m_pTimeBar->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, 100.f, 0.f),
                                                    engine::CallFunc::create([this] { timesUp(); })}));
}

void TimeLayer::timesUp() {
    engine::NotificationCenter::getInstance()->postNotification(kNotifyTimesUp);
}

void TimeLayer::addScore() {
    // A sixth call would index past the last star and must not post the notice again.
    if (m_iCurrentScore >= kMaxScore) return;
    engine::Sprite* star = m_vStars[static_cast<size_t>(m_iCurrentScore)];
    // The star is picked before the count rises: the first call fills index 0, the fifth fills
    // index 4 and brings the score to 5.
    ++m_iCurrentScore;
    CountdownPanel::fillStar(star, kFullStarFile, m_starSparkle);

    if (m_iCurrentScore == kMaxScore) {
        engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
        engine::log("PostNotify:%s", kNotifyShowNextNotice);
    }
}

void TimeLayer::stopTimer() {
    m_pTimeBar->stopAllActions();
}

void TimeLayer::pause() {
    engine::Layer::pause();
    // The countdown runs as an action on the bar, so pausing the layer alone would not hold it.
    m_pTimeBar->pause();
}

void TimeLayer::resume() {
    engine::Layer::resume();
    m_pTimeBar->resume();
}

void TimeLayer::onEnter() {
    engine::Layer::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(this, kNotifyAddScore,
                                                           [this](engine::Ref*) { addScore(); });
}

void TimeLayer::onExit() {
    // The observer captures this, so it must not outlast the layer's time on the stage.
    engine::NotificationCenter::getInstance()->removeObserver(this, kNotifyAddScore);
    engine::Layer::onExit();
}
