#include "Shell/VornAds.h"

#include "desktop/services/DesktopAdHost.h"

// On the desktop the ad service is the host's own DesktopAdHost.

bool VornAds::isInterstitialShowing = false;

void VornAds::requestAds() {
    DesktopAdHost::getInstance()->requestBanner();
}

// No banner is ever shown on the desktop, so there is nothing to hide.
void VornAds::removeAds() {}

bool VornAds::showInterstitial() {
    return DesktopAdHost::getInstance()->showFullScreen(0);
}

bool VornAds::showCrosspromo() {
    return DesktopAdHost::getInstance()->showFullScreen(1);
}

void VornAds::setAdsDelegate(VornAdsDelegate* delegate) {
    DesktopAdHost::getInstance()->setDelegate(delegate);
}
