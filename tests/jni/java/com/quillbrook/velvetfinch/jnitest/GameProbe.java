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
}
