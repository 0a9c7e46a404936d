package com.quillbrook.velvetfinch.jnitest;

/** Test-only native methods beside the real library: its log lines, a photo save and the sound service. */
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
}
