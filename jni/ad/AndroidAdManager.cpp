/*
 * Carries calls both ways between the game and a Java ad object. Outgoing requests go through
 * callVoid or callBoolean, which use the global reference and method ids cached by init; incoming
 * callbacks go to the delegate when one is set. The shown and dismissed callbacks also change a
 * flag shared with AdActivityGate, which may hold a dismissal back and send it in again later. The
 * instance is made on first use, so after destroy the next getInstance starts unconnected and
 * without a delegate.
 */
#include "AndroidAdManager.h"

#include "AdActivityGate.h"
#include "JniSupport.h"
#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "Vorn_JNI_Helper.h"
#include "engine/core/NotificationCenter.h"

using vfjni::kBridgeTag;

namespace {

// The lookup order is part of the host contract: the first missing method is the one reported.
constexpr vfjni::HostMethod kHostMethods[AndroidAdManager::kMethodCount] = {
    {"requestAds", "()V", "get Method requestAds id Failed!"},
    {"removeAds", "()V", "get Method removeAds id Failed!"},
    {"preloadCrosspromo", "()V", "get Method preloadCrosspromo id Failed!"},
    {"preloadInterstitial", "()V", "get Method preloadInterstitial id Failed!"},
    {"preloadAllInterstitial", "()V", "get Method preloadAllInterstitial id Failed!"},
    {"showInterstitial", "()Z", "get Method showInterstitial id Failed!"},
    {"showCrosspromo", "()Z", "get Method showCrosspromo id Failed!"},
};

AndroidAdManager* g_instance = nullptr;

}  // namespace

AndroidAdManager* AndroidAdManager::getInstance() {
    if (!g_instance) g_instance = new AndroidAdManager();
    return g_instance;
}

void AndroidAdManager::destroy(JNIEnv* env) {
    if (!g_instance) return;
    // Dropping the global references needs a JNIEnv, so it happens here; delete alone would leak
    // them.
    g_instance->release(env);
    delete g_instance;
    g_instance = nullptr;
}

void AndroidAdManager::release(JNIEnv* env) {
    vfjni::releaseHostObject(env, &m_class, &m_object, m_methods);
}

bool AndroidAdManager::init(JNIEnv* env, jobject object) {
    // A host that connects again replaces the earlier object.
    release(env);
    // The object reference is set last, after each method id was found, so a non-null m_object
    // means the whole table is usable. After a failure the class reference may remain until the
    // next release.
    return vfjni::bindHostObject(env, object, kHostMethods, "get VornAds class Failed!",
                                 "Cache vornIABJava Failed!", &m_class, &m_object, m_methods);
}

bool AndroidAdManager::callVoid(Method method, const char* operation) {
    JNIEnv* env = m_object ? Vorn_JNI_Helper::getJNIEnv() : nullptr;
    if (!env) return false;
    env->CallVoidMethod(m_object, m_methods[method]);
    // An exception left pending would make the next JNI call illegal. The result is still true,
    // since the call itself was made.
    vfjni::clearPendingException(env, kBridgeTag, operation);
    return true;
}

std::optional<bool> AndroidAdManager::callBoolean(Method method, const char* operation) {
    JNIEnv* env = m_object ? Vorn_JNI_Helper::getJNIEnv() : nullptr;
    if (!env) return std::nullopt;
    jboolean answer = env->CallBooleanMethod(m_object, m_methods[method]);
    // After an exception the returned jboolean means nothing, so it is not looked at. False here
    // differs from the nullopt above, which tells the caller that Java was not reached.
    if (vfjni::clearPendingException(env, kBridgeTag, operation)) return false;
    return answer == JNI_TRUE;
}

bool AndroidAdManager::requestAds() {
    return callVoid(kRequestAds, "AndroidAdManager::requestAds");
}

bool AndroidAdManager::removeAds() {
    return callVoid(kRemoveAds, "AndroidAdManager::removeAds");
}

std::optional<bool> AndroidAdManager::showInterstitial() {
    return callBoolean(kShowInterstitial, "AndroidAdManager::showInterstitial");
}

std::optional<bool> AndroidAdManager::showCrosspromo() {
    return callBoolean(kShowCrosspromo, "AndroidAdManager::showCrosspromo");
}

void AndroidAdManager::onBannerLoadSuccessfully() {
    if (m_delegate) m_delegate->onBannerLoadSuccessfully();
}

void AndroidAdManager::onBannerLoadFailed(int errorCode) {
    if (m_delegate) m_delegate->onBannerLoadFailed(errorCode);
}

void AndroidAdManager::onBannerClicked() {
    if (m_delegate) m_delegate->onBannerClicked();
}

void AndroidAdManager::onInterstitialAdLoaded(int adType) {
    if (m_delegate) m_delegate->onInterstitialAdLoaded(adType);
}

void AndroidAdManager::onInterstitialAdFailed(int errorCode, int adType) {
    if (m_delegate) m_delegate->onInterstitialAdFailed(errorCode, adType);
}

void AndroidAdManager::onInterstitialShown(int adType) {
    // Set before the delegate and the observers run, so both already see the ad as up.
    VornAds::isInterstitialShowing = true;
    if (m_delegate) m_delegate->onInterstitialShown(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialShown);
}

void AndroidAdManager::onInterstitialDismissed(int adType) {
    // A held dismissal leaves the flag true and tells nobody; all three steps below run when the
    // gate replays it.
    if (AdActivityGate::holdDismissal(adType)) return;
    VornAds::isInterstitialShowing = false;
    if (m_delegate) m_delegate->onInterstitialDismissed(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialDismissed);
}
