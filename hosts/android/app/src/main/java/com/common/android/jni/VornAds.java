package com.common.android.jni;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import com.quillbrook.android_velvetfinch.core.InterstitialCallbacks;

/**
 * The game's ad service. The library calls these methods on its GL thread; an ad network plugs in as
 * a Network, whose full-screen ads report through callbacks() (from any thread: they reach the library
 * queued to the GL thread, one shown and one dismissed per ad the game asked for). Without a network
 * the game shows no ads: every show answers false.
 */
public class VornAds {
    /** An ad SDK. Its calls are posted to the UI thread, where SDKs expect them. */
    public interface Network {
        void requestBanner();

        void removeAds();

        void preload(int adType);

        /** True when a loaded ad of `adType` (0 interstitial, 1 cross-promotion) is being shown. */
        boolean show(int adType, InterstitialCallbacks callbacks);
    }

    private final Activity activity;
    private final InterstitialCallbacks callbacks;
    private volatile Network network;

    public VornAds(Activity activity, GLSurfaceView glView) {
        this.activity = activity;
        callbacks = new InterstitialCallbacks(glView::queueEvent, new InterstitialCallbacks.Target() {
            @Override
            public void shown(int adType) {
                nativeInterstitialAdShown(adType);
            }

            @Override
            public void dismissed(int adType) {
                nativeInterstitialAdDismissed(adType);
            }

            @Override
            public void failed(int errorCode, int adType) {
                nativeInterstitialAdFailed(errorCode, adType);
            }
        });
    }

    public void useNetwork(Network network) {
        this.network = network;
    }

    public native void nativeInit();

    public native void nativeDestroy();

    public native void nativeAdLoadSuccessfully();

    public native void nativeAdLoadFailed(int errorCode);

    public native void nativeClickedBannerAd();

    public native void nativeInterstitialAdLoaded(int adType);

    public native void nativeInterstitialAdFailed(int errorCode, int adType);

    public native void nativeInterstitialAdShown(int adType);

    public native void nativeInterstitialAdDismissed(int adType);

    public void requestAds() {
        Network n = network;
        if (n != null) activity.runOnUiThread(n::requestBanner);
    }

    public void removeAds() {
        Network n = network;
        if (n != null) activity.runOnUiThread(n::removeAds);
    }

    public void preloadCrosspromo() {
        preload(1);
    }

    public void preloadInterstitial() {
        preload(0);
    }

    public void preloadAllInterstitial() {
        preload(0);
        preload(1);
    }

    public boolean showInterstitial() {
        return show(0);
    }

    public boolean showCrosspromo() {
        return show(1);
    }

    private void preload(int adType) {
        Network n = network;
        if (n != null) activity.runOnUiThread(() -> n.preload(adType));
    }

    // The answer is needed now, on the GL thread; the SDK's show runs on the UI thread. The ad counts
    // as asked for before it is posted, so its callbacks are never dropped as unasked.
    private boolean show(int adType) {
        Network n = network;
        if (n == null) return false;
        callbacks.asked(adType);
        activity.runOnUiThread(() -> {
            if (!n.show(adType, callbacks)) callbacks.onFailedToShow(0);
        });
        return true;
    }
}
