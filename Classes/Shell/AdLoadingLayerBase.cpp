/*
 * Runs an ad request from the first call to the removal of the screen. loadAd() resets the flags
 * and asks for the ad, the ad callbacks record what became of it, and a scheduled check weighs
 * those flags against the time limits. If an ad is showing when the check decides, the screen
 * waits for its dismissal; otherwise it finishes right away. Both ways meet in _taskDone(), which
 * queues _taskDoneCall() to tell the done target, remove the layer and post the notification.
 */
#include "Shell/AdLoadingLayerBase.h"

#include "Shell/NotifyNames.h"
#include "engine/core/NotificationCenter.h"

namespace {
constexpr const char* kTimeCheckKey = "_timeCheckSchedule";
// Tags the pending "done" step, so that a request arriving before it runs can call it off.
constexpr int kTaskDoneActionTag = 0x7a5d;
}  // namespace

AdLoadingLayerBase* AdLoadingLayerBase::s_pCurrent = nullptr;
engine::Ref* AdLoadingLayerBase::s_pDoneTarget = nullptr;
AdLoadingLayerBase::DoneSelector AdLoadingLayerBase::s_doneSelector;

void AdLoadingLayerBase::setLoadingDoneCallback(engine::Ref* target, DoneSelector selector) {
    s_pDoneTarget = target;
    s_doneSelector = std::move(selector);
}

AdLoadingLayerBase::~AdLoadingLayerBase() {
    VornAds::setAdsDelegate(nullptr);
    s_pDoneTarget = nullptr;
    s_doneSelector = nullptr;
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

bool AdLoadingLayerBase::init() {
    if (!engine::Layer::init()) return false;
    s_pCurrent = this;
    m_iAdType = kAdTypeInterstitial;
    m_fMinTime = 0.f;
    m_fMaxTime = 5.f;
    return true;
}

void AdLoadingLayerBase::onEnter() {
    engine::Layer::onEnter();
    s_pCurrent = this;
    m_startTime = engine::Clock::now();
    startTimeCheck();
    VornAds::setAdsDelegate(this);
}

void AdLoadingLayerBase::onExit() {
    engine::Layer::onExit();
    unschedule(kTimeCheckKey);
}

void AdLoadingLayerBase::startTimeCheck() {
    schedule([this](float dt) { _timeCheckSchedule(dt); }, kTimeCheckKey);
}

void AdLoadingLayerBase::loadAd(bool isCross) {
    m_iAdType = isCross ? kAdTypeCrosspromo : kAdTypeInterstitial;
    m_bWaitingForLoad = false;
    m_bAdShowing = false;
    m_bDismissPending = false;
    m_bAdResolved = false;
    m_startTime = engine::Clock::now();
    // The earlier request's end must not take down the screen of this one.
    stopActionByTag(kTaskDoneActionTag);
    VornAds::setAdsDelegate(this);
    // A layer not yet running gets its check from onEnter() instead.
    if (isRunning()) startTimeCheck();
    const bool showing = isCross ? VornAds::showCrosspromo() : VornAds::showInterstitial();
    // If nothing could be shown yet, the loaded callback makes the second attempt.
    if (!showing) m_bWaitingForLoad = true;
}

void AdLoadingLayerBase::onInterstitialAdLoaded(int adType) {
    if (adType != m_iAdType || !m_bWaitingForLoad) return;
    if (adType == kAdTypeInterstitial)
        VornAds::showInterstitial();
    else
        VornAds::showCrosspromo();
}

void AdLoadingLayerBase::onInterstitialAdFailed(int, int adType) {
    if (adType != m_iAdType) return;
    // A failure counts as resolved with no ad showing, so the next check past the minimum time
    // ends the screen without waiting for the maximum.
    m_bAdResolved = true;
}

void AdLoadingLayerBase::onInterstitialShown(int adType) {
    if (adType != m_iAdType) return;
    m_bAdResolved = true;
    m_bAdShowing = true;
}

void AdLoadingLayerBase::onInterstitialDismissed(int adType) {
    if (adType != m_iAdType) return;
    // A dismissal that comes before the check has decided only clears the flag; the ad stays
    // resolved, so a later check finishes the screen.
    if (m_bDismissPending)
        _taskDone();
    else
        m_bAdShowing = false;
}

void AdLoadingLayerBase::_timeCheckSchedule(float) {
    // Whole seconds only: the measure advances in one-second steps.
    const auto elapsed = static_cast<float>(engine::Clock::now().seconds - m_startTime.seconds);
    // A start at 10.9 counts as 10, so at 15.0 the measure is already 5 and the default maximum is
    // reached after 4.1 real seconds.
    if (elapsed >= m_fMinTime && m_bAdResolved)
        _adLoadInTime();
    else if (elapsed >= m_fMaxTime)
        _adLoadTimeOut();
}

void AdLoadingLayerBase::_adLoadInTime() {
    if (!m_bAdShowing)
        _taskDone();
    else
        m_bDismissPending = true;
}

void AdLoadingLayerBase::_adLoadTimeOut() {
    if (!m_bAdShowing)
        _taskDone();
    else
        m_bDismissPending = true;
}

void AdLoadingLayerBase::_taskDone() {
    unschedule(kTimeCheckKey);
    // A second report before the step runs must not queue a second one.
    if (getActionByTag(kTaskDoneActionTag)) return;
    engine::Action* done = engine::CallFunc::create([this] { _taskDoneCall(); });
    done->setTag(kTaskDoneActionTag);
    runAction(done);
}

void AdLoadingLayerBase::_taskDoneCall() {
    if (s_pDoneTarget && s_doneSelector) s_doneSelector(s_pDoneTarget);
    // Leaving the parent can drop the last reference, so the layer holds one of its own until the
    // notification is out.
    retain();
    removeFromParentAndCleanup(true);
    engine::NotificationCenter::getInstance()->postNotification(kNotifyAdLoadingLayerDone);
    release();
}
