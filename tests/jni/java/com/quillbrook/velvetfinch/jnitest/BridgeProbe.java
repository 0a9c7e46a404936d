package com.quillbrook.velvetfinch.jnitest;

/** Test-only native methods of the probe library: direct access to the bridge's services. */
final class BridgeProbe {
    private BridgeProbe() {}

    /** From now on the library's log lines are kept as "tag: message" for drainLog. */
    static native void startLogCapture();

    static native String[] drainLog();

    /** As drainLog, each line led by its level's letter: "W from jni: ...". */
    static native String[] drainLevelledLog();

    /** The delegate callbacks and ad notifications since the last drain, in order. */
    static native String[] drainEvents();

    /** Both services unconnected and destroyed, the flag false, nothing watched. */
    static native void reset();

    static native boolean initSystemFunction(Object host);

    static native boolean systemFunctionConnected();

    static native boolean initAds(Object host);

    static native boolean adsConnected();

    static native boolean isInterstitialShowing();

    /** Records the ad notifications, and the delegate's callbacks when withDelegate. */
    static native void watchAds(boolean withDelegate);

    /**
     * Runs a facade operation (CFSystemFunction, VornAds, or a loop-sound function) by name, on the
     * calling thread or on a new native thread the VM does not know; answers its result as text.
     */
    static native String call(String operation, String[] args, boolean onNewThread);

    /** A new host audio backend over hostClass (the previous one is dropped). */
    static native void bindAudio(Class<?> hostClass);

    /** Runs an audio backend operation by name (see BridgeProbe.cpp); answers handles and flags as text. */
    static native String audio(String operation, String[] args, boolean onNewThread);
}
