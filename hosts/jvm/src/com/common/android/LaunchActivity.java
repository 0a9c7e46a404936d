package com.common.android;

/**
 * The harness's launch activity: loads the native library and reports in, as the Android host's
 * activity does in onCreate (nativeInit) and onDestroy (nativeFinalize).
 */
public final class LaunchActivity {
    private LaunchActivity() {}

    /** Loads the library from a file path (Android loads it by name from the APK). */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    public static native void nativeInit();

    public static native void nativeFinalize();
}
