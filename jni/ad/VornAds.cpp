/*
 * Passes the game's static ad calls on to the AndroidAdManager singleton and logs a warning when
 * it reports failure.
 */
#include "Shell/VornAds.h"

#include "AndroidAdManager.h"
#include "JniSupport.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

bool VornAds::isInterstitialShowing = false;

void VornAds::requestAds() {
    if (!AndroidAdManager::getInstance()->requestAds())
        logf(LogLevel::Warning, kBridgeTag, "VornAds::requestAds() failed!");
}

void VornAds::removeAds() {
    if (!AndroidAdManager::getInstance()->removeAds())
        logf(LogLevel::Warning, kBridgeTag, "VornAds::removeAds() failed!");
}

bool VornAds::showInterstitial() {
    // An empty optional means the request failed, while a contained false is an actual answer.
    // Only the first is logged, and the caller gets false for both.
    std::optional<bool> answer = AndroidAdManager::getInstance()->showInterstitial();
    if (!answer) logf(LogLevel::Warning, kBridgeTag, "VornAds::showInterstitial() failed!");
    return answer.value_or(false);
}

bool VornAds::showCrosspromo() {
    std::optional<bool> answer = AndroidAdManager::getInstance()->showCrosspromo();
    // The host contract uses the interstitial message for both show calls.
    if (!answer) logf(LogLevel::Warning, kBridgeTag, "VornAds::showInterstitial() failed!");
    return answer.value_or(false);
}

void VornAds::setAdsDelegate(VornAdsDelegate* delegate) {
    // Only the pointer is handed on; nothing here takes ownership of the delegate.
    AndroidAdManager::getInstance()->setDelegate(delegate);
}
