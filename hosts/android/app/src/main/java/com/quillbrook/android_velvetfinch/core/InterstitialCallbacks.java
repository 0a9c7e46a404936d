package com.quillbrook.android_velvetfinch.core;

import java.util.concurrent.Executor;

/**
 * An ad SDK's full-screen callbacks turned into the library's, each queued to the GL thread: for every
 * ad the game asked for (showInterstitial or showCrosspromo answered true), exactly one shown and then
 * one dismissed, or one failure. SDKs report the dismissal before or after the activity's onResume; the
 * library takes either order. A dismissal without its shown is completed with it; callbacks for an ad
 * the game did not ask for, and repeats, are dropped. Safe from any thread.
 */
public final class InterstitialCallbacks {
    /** The library's native callbacks (VornAds). */
    public interface Target {
        void shown(int adType);

        void dismissed(int adType);

        void failed(int errorCode, int adType);
    }

    private enum State { IDLE, ASKED, SHOWN }

    private final Executor glThread;
    private final Target target;
    private State state = State.IDLE;
    private int adType;

    public InterstitialCallbacks(Executor glThread, Target target) {
        this.glThread = glThread;
        this.target = target;
    }

    /** The game asked for an ad of `type` and the SDK will show it. */
    public synchronized void asked(int type) {
        state = State.ASKED;
        adType = type;
    }

    public synchronized void onShowed() {
        if (state != State.ASKED) return;
        state = State.SHOWN;
        final int type = adType;
        glThread.execute(() -> target.shown(type));
    }

    public synchronized void onDismissed() {
        if (state == State.IDLE) return;
        final int type = adType;
        if (state == State.ASKED) glThread.execute(() -> target.shown(type));
        state = State.IDLE;
        glThread.execute(() -> target.dismissed(type));
    }

    public synchronized void onFailedToShow(int errorCode) {
        if (state == State.IDLE) return;
        final int type = adType;
        // Shown already: the ad is gone either way.
        if (state == State.SHOWN)
            glThread.execute(() -> target.dismissed(type));
        else
            glThread.execute(() -> target.failed(errorCode, type));
        state = State.IDLE;
    }
}
