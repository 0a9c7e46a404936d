/*
 * Stands in for the ad and platform facades by defining their static functions on top of one
 * shared ScriptedHost. Calls made by the game land in its call list, apart from a few that do
 * nothing, and the answers come from fields that a test fills in beforehand. The report functions
 * carry events the other way, to the delegate the game registered through setAdsDelegate. Because
 * the host outlives each test, reset has to run between tests.
 */
#include "game/shell2/ScriptedHost.h"

#include <algorithm>

#include "Shell/CFSystemFunction.h"
#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "Shell/VornAdsDelegate.h"
#include "engine/core/NotificationCenter.h"

namespace vftest {

ScriptedHost& ScriptedHost::get() {
    static ScriptedHost host;
    return host;
}

// Assigning a fresh object clears the answers, the call list and the delegate together. The
// showing flag is a static of VornAds, outside that object, so it needs its own line.
void ScriptedHost::reset() {
    *this = ScriptedHost();
    VornAds::isInterstitialShowing = false;
}

// Compares whole entries: "showNewsBlast" does not count "showNewsBlast:0".
size_t ScriptedHost::count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedHost::reportLoaded(int adType) {
    if (delegate) delegate->onInterstitialAdLoaded(adType);
}

void ScriptedHost::reportFailed(int adType) {
    if (delegate) delegate->onInterstitialAdFailed(3, adType);
}

void ScriptedHost::reportShown(int adType) {
    // Set before the delegate and the observers run, so both already read the new state. The
    // notification goes out even with no delegate registered.
    VornAds::isInterstitialShowing = true;
    if (delegate) delegate->onInterstitialShown(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialShown);
}

void ScriptedHost::reportDismissed(int adType) {
    VornAds::isInterstitialShowing = false;
    if (delegate) delegate->onInterstitialDismissed(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialDismissed);
}

}  // namespace vftest

using vftest::ScriptedHost;

bool VornAds::isInterstitialShowing = false;

void VornAds::requestAds() {
    ScriptedHost::get().calls.push_back("requestAds");
}

void VornAds::removeAds() {
    ScriptedHost::get().calls.push_back("removeAds");
}

bool VornAds::showInterstitial() {
    // Written down before the answer is given, so refused attempts count too.
    ScriptedHost::get().calls.push_back("showInterstitial");
    return ScriptedHost::get().grantInterstitial;
}

bool VornAds::showCrosspromo() {
    ScriptedHost::get().calls.push_back("showCrosspromo");
    return ScriptedHost::get().grantCrosspromo;
}

void VornAds::setAdsDelegate(VornAdsDelegate* delegate) {
    ScriptedHost::get().delegate = delegate;
}

// The empty functions here leave no entry in calls, so a test cannot count them.
void CFSystemFunction::sendEmail(const std::string&, const std::string&) {}
void CFSystemFunction::popAlertDialog(const std::string&) {}
bool CFSystemFunction::checkNetworkAvailable() {
    return false;
}
bool CFSystemFunction::isTablet() {
    return false;
}
void CFSystemFunction::showMoreGame() {
    ScriptedHost::get().calls.push_back("showMoreGame");
}
void CFSystemFunction::showPrivacy() {}
void CFSystemFunction::showNewsBlast(NewsBlastMode mode) {
    ScriptedHost::get().calls.push_back("showNewsBlast:" + std::to_string(static_cast<int>(mode)));
}
void CFSystemFunction::endSession() {}
void CFSystemFunction::makeToast(const std::string&) {}
void CFSystemFunction::refreshDCIM(const std::string& path) {
    ScriptedHost::get().calls.push_back("refreshDCIM:" + path);
}
void CFSystemFunction::rating() {}
void CFSystemFunction::go2MarketDetail(const std::string&) {}
void CFSystemFunction::contactUs() {}
void CFSystemFunction::sendEmailAndAssetPic(const std::string&, const std::string&, const std::string&) {}
void CFSystemFunction::sendEmailAndFilePic(const std::string&, const std::string&, const std::string&) {}
float CFSystemFunction::densityScale() {
    return 1.f;
}
void CFSystemFunction::rateUs() {}

std::string CFSystemFunction::getSDCardPath() {
    return ScriptedHost::get().storagePath;
}
