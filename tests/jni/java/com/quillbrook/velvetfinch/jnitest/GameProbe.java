package com.quillbrook.velvetfinch.jnitest;

/** Test-only native methods beside the real library: its log lines, and a photo save. */
final class GameProbe {
    private GameProbe() {}

    static native void startLogCapture();

    /** The lines since the last drain, "tag: message" where a tag is set. */
    static native String[] drainLog();

    static native void savePhoto();
}
