// The native methods of the host's launch activity, system-function and ad classes.

#include <jni.h>

#include "AndroidAdManager.h"
#include "JniSupport.h"
#include "SystemFunctionManager.h"
#include "Vorn_JNI_Helper.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

extern "C" {

// The VM finds this function by its exported name, which spells out package, class and method:
// here nativeInit of com.common.android.LaunchActivity. Renaming either side alone breaks the
// link, and extern "C" keeps C++ from altering the name.
JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeInit(JNIEnv* env, jobject /*caller*/) {
    logf(LogLevel::Debug, kBridgeTag, "%s", __func__);
    // AndroidAdManager gets its environment from this same helper whenever it calls the host.
    Vorn_JNI_Helper::init(env);
}

JNIEXPORT void JNICALL Java_com_common_android_LaunchActivity_nativeFinalize(JNIEnv* /*env*/,
                                                                             jobject /*caller*/) {
    Vorn_JNI_Helper::finalize();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornSystemFunction_nativeInit(JNIEnv* env, jobject self) {
    logf(LogLevel::Debug, kBridgeTag, "%s", __func__);
    SystemFunctionManager::getInstance()->init(env, self);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornSystemFunction_nativeDestroy(JNIEnv* env,
                                                                                    jobject /*self*/) {
    // The environment is handed over because releasing Java references needs one.
    SystemFunctionManager::destroy(env);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeInit(JNIEnv* env, jobject self) {
    // The self reference is valid only during this call; init() takes a global reference to keep
    // the object. Its result is not returned to Java, so a failed connection shows only in the log
    // and in isConnected().
    AndroidAdManager::getInstance()->init(env, self);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeDestroy(JNIEnv* env, jobject /*self*/) {
    // Frees the global references and the instance. The delegate is lost too, so it has to be set
    // again after a new nativeInit.
    AndroidAdManager::destroy(env);
}

// An event that arrives after nativeDestroy makes getInstance() build a new manager with no
// delegate, so the event reaches nobody.
JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeAdLoadSuccessfully(JNIEnv* /*env*/,
                                                                                    jobject /*self*/) {
    AndroidAdManager::getInstance()->onBannerLoadSuccessfully();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeAdLoadFailed(JNIEnv* /*env*/,
                                                                              jobject /*self*/,
                                                                              jint errorCode) {
    AndroidAdManager::getInstance()->onBannerLoadFailed(errorCode);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeClickedBannerAd(JNIEnv* /*env*/,
                                                                                 jobject /*self*/) {
    AndroidAdManager::getInstance()->onBannerClicked();
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeInterstitialAdLoaded(JNIEnv* /*env*/,
                                                                                      jobject /*self*/,
                                                                                      jint adType) {
    AndroidAdManager::getInstance()->onInterstitialAdLoaded(adType);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeInterstitialAdFailed(JNIEnv* /*env*/,
                                                                                      jobject /*self*/,
                                                                                      jint errorCode,
                                                                                      jint adType) {
    // Both values are plain integers, so swapping them would still compile; the error code comes
    // first, as in the Java declaration's argument order.
    AndroidAdManager::getInstance()->onInterstitialAdFailed(errorCode, adType);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeInterstitialAdShown(JNIEnv* /*env*/,
                                                                                     jobject /*self*/,
                                                                                     jint adType) {
    // Even with no delegate set, this raises the showing flag and posts the notification.
    AndroidAdManager::getInstance()->onInterstitialShown(adType);
}

JNIEXPORT void JNICALL Java_com_common_android_jni_VornAds_nativeInterstitialAdDismissed(JNIEnv* /*env*/,
                                                                                         jobject /*self*/,
                                                                                         jint adType) {
    // Counterpart of the shown event: it lowers the flag that event raised, so the host has to
    // deliver both.
    AndroidAdManager::getInstance()->onInterstitialDismissed(adType);
}

}  // extern "C"
