#include "desktop/services/DesktopAdHost.h"

#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "Shell/VornAdsDelegate.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"

DesktopAdHost* DesktopAdHost::getInstance() {
    static DesktopAdHost instance;
    return &instance;
}

bool DesktopAdHost::showFullScreen(int adType) {
    if (m_mode == Mode::NoAds) {
        engine::log("VornAds: no ads on the desktop; the full-screen ad (type %d) fails", adType);
        reportFailed(kNoFillError, adType);
        return false;
    }
    if (m_demo != Demo::None) {
        engine::log("VornAds: a stand-in ad is already on its way; the request (type %d) fails", adType);
        reportFailed(kNoFillError, adType);
        return false;
    }
    engine::log("VornAds: showing the stand-in full-screen ad (type %d)", adType);
    // Only granted here: the shown report waits for the next tick, after this call has returned.
    // Failures, by contrast, are reported before the return.
    m_demo = Demo::Granted;
    m_demoType = adType;
    m_framesLeft = kDemoAdFrames;
    return true;
}

void DesktopAdHost::requestBanner() {
    engine::log("VornAds: no banner on the desktop");
    if (m_delegate) m_delegate->onBannerLoadFailed(kNoFillError);
}

void DesktopAdHost::tick() {
    if (m_demo == Demo::Granted) {
        m_demo = Demo::Showing;
        reportShown(m_demoType);
        return;
    }
    // The tick that shows the ad does not count, so a count of 3 would close it on the third tick
    // after that.
    if (m_demo == Demo::Showing && --m_framesLeft <= 0) {
        // The state is cleared before the report, so a delegate may request the next ad from
        // inside its callback.
        m_demo = Demo::None;
        m_framesLeft = 0;
        engine::log("VornAds: the stand-in ad closes");
        reportDismissed(m_demoType);
    }
}

void DesktopAdHost::reportLoaded(int adType) {
    if (m_delegate) m_delegate->onInterstitialAdLoaded(adType);
}

void DesktopAdHost::reportFailed(int errorCode, int adType) {
    if (m_delegate) m_delegate->onInterstitialAdFailed(errorCode, adType);
}

void DesktopAdHost::reportShown(int adType) {
    // Set first, so the delegate and the observers both see the new value.
    VornAds::isInterstitialShowing = true;
    if (m_delegate) m_delegate->onInterstitialShown(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialShown);
}

void DesktopAdHost::reportDismissed(int adType) {
    VornAds::isInterstitialShowing = false;
    if (m_delegate) m_delegate->onInterstitialDismissed(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialDismissed);
}
