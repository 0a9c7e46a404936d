package com.quillbrook.velvetfinch.jnitest;

/**
 * Test-only native methods beside the real library: its log lines, a photo save, the sound service,
 * a hand-set clock for the frame pacing, the game's step and draw counts, notifications and the
 * drawn pixels.
 */
final class GameProbe {
    private GameProbe() {}

    static native void startLogCapture();

    /** The lines since the last drain, "tag: message" where a tag is set. */
    static native String[] drainLog();

    static native void savePhoto();

    /** SoundUtil's calls by sound number, as the scenes make them. */
    static native void playEffect(int number);

    static native void playLoopEffect(int number);

    static native void stopAllLoopSounds();

    static native boolean isSoundOn();

    /** The pacing reads its clock from setClock from now on, starting at `seconds`; draws are counted. */
    static native void useManualClock(double seconds);

    static native void setClock(double seconds);

    /** The game's 1/60 s steps so far. */
    static native long steps();

    /** Frames drawn since useManualClock. */
    static native long draws();

    /** Counts the posts of the notification `name` from now on. */
    static native void watchNotification(String name);

    static native int timesPosted(String name);

    /**
     * The last frame drawn: its viewport width and height, then the colour 0xRRGGBBAA at each (x, y)
     * of `points`, in pixels from the lower left.
     */
    static native int[] readFrame(int[] points);

    /**
     * An EGL context of width x height with `stencilBits` (0: none), current on the calling thread,
     * as a GLSurfaceView's GL thread makes one; 0 when EGL cannot make it.
     */
    static native long makeContext(int width, int height, int stencilBits);

    /** Releases and destroys a context of makeContext, on the thread it is current on. */
    static native void dropContext(long context);

    /** Where a finger taps the open dialog's yes (or no) button, {x, y} in pixels from the top left; null without a dialog. */
    static native float[] dialogButton(boolean positive);

    static native void enterClimbScene();
}
