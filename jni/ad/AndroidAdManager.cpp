#include "AndroidAdManager.h"

#include "JniSupport.h"
#include "LocalRef.h"
#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "Vorn_JNI_Helper.h"
#include "engine/core/NotificationCenter.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

namespace {

struct HostMethod {
    const char* name;
    const char* signature;
};

// The lookup order is part of the host contract: the first missing method is the one reported.
constexpr HostMethod kHostMethods[AndroidAdManager::kMethodCount] = {
    {"requestAds", "()V"},
    {"removeAds", "()V"},
    {"preloadCrosspromo", "()V"},
    {"preloadInterstitial", "()V"},
    {"preloadAllInterstitial", "()V"},
    {"showInterstitial", "()Z"},
    {"showCrosspromo", "()Z"},
};

AndroidAdManager* g_instance = nullptr;

}  // namespace

AndroidAdManager* AndroidAdManager::getInstance() {
    if (!g_instance) g_instance = new AndroidAdManager();
    return g_instance;
}

void AndroidAdManager::destroy(JNIEnv* env) {
    if (!g_instance) return;
    g_instance->release(env);
    delete g_instance;
    g_instance = nullptr;
}

void AndroidAdManager::release(JNIEnv* env) {
    if (m_object) env->DeleteGlobalRef(m_object);
    if (m_class) env->DeleteGlobalRef(m_class);
    m_object = nullptr;
    m_class = nullptr;
    for (jmethodID& id : m_methods)
        id = nullptr;
}

bool AndroidAdManager::init(JNIEnv* env, jobject object) {
    // A host that connects again replaces the earlier object.
    release(env);

    vfjni::LocalRef<jclass> objectClass(env, object ? env->GetObjectClass(object) : nullptr);
    if (!objectClass) {
        vfjni::discardPendingException(env);
        logf(LogLevel::Error, kBridgeTag, "get VornAds class Failed!");
        return false;
    }
    m_class = static_cast<jclass>(env->NewGlobalRef(objectClass.get()));
    if (!m_class) {
        vfjni::discardPendingException(env);
        logf(LogLevel::Error, kBridgeTag, "get VornAds class Failed!");
        return false;
    }
    for (int i = 0; i < kMethodCount; ++i) {
        m_methods[i] = env->GetMethodID(m_class, kHostMethods[i].name, kHostMethods[i].signature);
        if (!m_methods[i]) {
            vfjni::discardPendingException(env);
            logf(LogLevel::Error, kBridgeTag, "get Method %s id Failed!", kHostMethods[i].name);
            return false;
        }
    }
    m_object = env->NewGlobalRef(object);
    if (!m_object) {
        vfjni::discardPendingException(env);
        logf(LogLevel::Error, kBridgeTag, "Cache vornIABJava Failed!");
        return false;
    }
    return true;
}

bool AndroidAdManager::callVoid(Method method, const char* operation) {
    JNIEnv* env = m_object ? Vorn_JNI_Helper::getJNIEnv() : nullptr;
    if (!env) return false;
    env->CallVoidMethod(m_object, m_methods[method]);
    vfjni::clearPendingException(env, kBridgeTag, operation);
    return true;
}

std::optional<bool> AndroidAdManager::callBoolean(Method method, const char* operation) {
    JNIEnv* env = m_object ? Vorn_JNI_Helper::getJNIEnv() : nullptr;
    if (!env) return std::nullopt;
    jboolean answer = env->CallBooleanMethod(m_object, m_methods[method]);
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
    VornAds::isInterstitialShowing = true;
    if (m_delegate) m_delegate->onInterstitialShown(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialShown);
}

void AndroidAdManager::onInterstitialDismissed(int adType) {
    VornAds::isInterstitialShowing = false;
    if (m_delegate) m_delegate->onInterstitialDismissed(adType);
    engine::NotificationCenter::getInstance()->postNotification(kAdNotifyInterstitialDismissed);
}
