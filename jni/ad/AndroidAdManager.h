#pragma once

#include <jni.h>

#include <optional>

#include "Shell/VornAdsDelegate.h"

// The native side of the host's ad object (Java class com.common.android.jni.VornAds). It receives
// the host's ad callbacks and hands them to the game's delegate; the interstitial shown and dismissed
// callbacks also set VornAds::isInterstitialShowing and post the two ad notifications.
// Render thread only: the host must deliver its callbacks there.
class AndroidAdManager : public VornAdsDelegate {
public:
    enum Method {
        kRequestAds,
        kRemoveAds,
        kPreloadCrosspromo,
        kPreloadInterstitial,
        kPreloadAllInterstitial,
        kShowInterstitial,
        kShowCrosspromo,
        kMethodCount
    };

    static AndroidAdManager* getInstance();
    // Deletes the global references and the instance; the delegate is forgotten with it.
    static void destroy(JNIEnv* env);

    // Connects to the host's ad object; false (unconnected, with a log line) when its class lacks any
    // of the methods.
    bool init(JNIEnv* env, jobject object);
    bool isConnected() const { return m_object != nullptr; }

    // Not owned; null clears it.
    void setDelegate(VornAdsDelegate* delegate) { m_delegate = delegate; }
    VornAdsDelegate* getDelegate() const { return m_delegate; }

    // False when the call could not be made (unconnected or no environment).
    bool requestAds();
    bool removeAds();
    // The host's answer; nothing when the call could not be made. A host that throws answers false.
    std::optional<bool> showInterstitial();
    std::optional<bool> showCrosspromo();

    void onBannerLoadSuccessfully() override;
    void onBannerLoadFailed(int errorCode) override;
    void onBannerClicked() override;
    void onInterstitialAdLoaded(int adType) override;
    void onInterstitialAdFailed(int errorCode, int adType) override;
    void onInterstitialShown(int adType) override;
    void onInterstitialDismissed(int adType) override;

private:
    AndroidAdManager() = default;
    void release(JNIEnv* env);
    bool callVoid(Method method, const char* operation);
    std::optional<bool> callBoolean(Method method, const char* operation);

    VornAdsDelegate* m_delegate = nullptr;
    jclass m_class = nullptr;
    jobject m_object = nullptr;
    jmethodID m_methods[kMethodCount] = {};
};
