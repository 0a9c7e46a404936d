package com.quillbrook.velvetfinch.jnitest;

import com.common.android.jni.VornAds;

/**
 * An ad SDK whose interstitials are activities of their own: showing one pauses the game's activity,
 * reports the ad shown, and after a while reports it dismissed either before or after the game's
 * activity is resumed (SDKs differ). The callbacks are queued to the GL thread, as the guide asks.
 */
final class AdActivityAds extends VornAds {
    /** The game's activity; null: ads cannot show. */
    volatile AndroidActivity game;
    volatile boolean dismissBeforeResume;
    private int closed;

    @Override
    public boolean showInterstitial() {
        super.showInterstitial();
        AndroidActivity activity = game;
        if (activity == null) return false;
        Thread sdk = new Thread(() -> showAdActivity(activity), "ad activity");
        sdk.setDaemon(true);
        sdk.start();
        return true;
    }

    private void showAdActivity(AndroidActivity activity) {
        activity.pause();
        activity.queue(() -> nativeInterstitialAdShown(0));
        try {
            Thread.sleep(300);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (dismissBeforeResume) {
            activity.queue(() -> nativeInterstitialAdDismissed(0));
            activity.resume();
        } else {
            activity.resume();
            activity.queue(() -> nativeInterstitialAdDismissed(0));
        }
        activity.queue(() -> {
            synchronized (this) {
                ++closed;
                notifyAll();
            }
        });
    }

    /** Ads whose activity has closed and whose callbacks the game has had. */
    synchronized int closed() {
        return closed;
    }

    /** Waits up to `seconds` until `count` ads have closed; false if they have not. */
    synchronized boolean awaitClosed(int count, double seconds) throws InterruptedException {
        long deadline = System.nanoTime() + (long) (seconds * 1e9);
        while (closed < count) {
            long left = deadline - System.nanoTime();
            if (left <= 0) return false;
            wait(left / 1_000_000 + 1);
        }
        return true;
    }
}
