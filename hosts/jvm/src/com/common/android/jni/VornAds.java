package com.common.android.jni;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.HostScript;

/**
 * The host's ad service. The library looks up the seven instance methods when nativeInit reports the
 * object and calls them on its render thread; the host reports ad events through the native
 * callbacks, which it must call on the render thread too.
 */
public class VornAds {
    public final HostScript script = new HostScript();
    public volatile boolean interstitialAnswer = false;
    public volatile boolean crosspromoAnswer = false;

    public native void nativeInit();

    public native void nativeDestroy();

    public native void nativeAdLoadSuccessfully();

    public native void nativeAdLoadFailed(int errorCode);

    public native void nativeClickedBannerAd();

    public native void nativeInterstitialAdLoaded(int adType);

    public native void nativeInterstitialAdFailed(int errorCode, int adType);

    public native void nativeInterstitialAdShown(int adType);

    public native void nativeInterstitialAdDismissed(int adType);

    private void call(String method) {
        HostCalls.record("VornAds." + method);
        script.check(method);
    }

    public void requestAds() { call("requestAds"); }

    public void removeAds() { call("removeAds"); }

    public void preloadCrosspromo() { call("preloadCrosspromo"); }

    public void preloadInterstitial() { call("preloadInterstitial"); }

    public void preloadAllInterstitial() { call("preloadAllInterstitial"); }

    public boolean showInterstitial() {
        call("showInterstitial");
        return interstitialAnswer;
    }

    public boolean showCrosspromo() {
        call("showCrosspromo");
        return crosspromoAnswer;
    }
}
