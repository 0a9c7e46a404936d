package com.quillbrook.android_velvetfinch;

/**
 * The game's engine entry points. On Android a GLSurfaceView.Renderer calls nativeInit from
 * onSurfaceChanged after a new context, nativeResize from the other onSurfaceChanged calls and
 * nativeRender from onDrawFrame, and the activity hands touches, the back key, pause and resume to the
 * GL thread with queueEvent. Every method here must be called on that one render thread; the library
 * ignores (and logs) calls from any other thread. The library calls onGameEnded back.
 */
public final class VelvetFinchRenderer {
    /** What the harness's activity does when the game asks it to finish; null: nothing. */
    public static volatile Runnable whenGameEnds;

    private VelvetFinchRenderer() {}

    /**
     * Called by the library on the render thread after the frame in which the player quit: the host
     * finishes its activity (on Android: runOnUiThread(activity::finish)).
     */
    public static void onGameEnded() {
        HostCalls.record("VelvetFinchRenderer.onGameEnded");
        Runnable action = whenGameEnds;
        if (action != null) action.run();
    }

    /** Where the game's data files are and where it may write; call once, before the first nativeInit. */
    public static native void nativeSetPaths(String resourceRoot, String writableDir);

    /**
     * The GL surface of width x height pixels is ready with its context current. The first call
     * starts the game; later calls mean the context was re-created and GL resources are restored.
     */
    public static native void nativeInit(int width, int height);

    /**
     * The surface is now width x height pixels with the same context (rotation, split screen, a fold):
     * the game lays itself out for it. Nothing is reloaded; the same size again does nothing.
     */
    public static native void nativeResize(int width, int height);

    /**
     * One displayed frame: the game steps by the monotonic clock in whole 1/60 s steps (at most 4 after a
     * stall), then draws once; with no step due it draws the same frame again.
     */
    public static native void nativeRender();

    /** Pixel coordinates, origin at the top left of the surface. */
    public static native void nativeTouchBegan(int id, float x, float y);

    /** Every pointer of a move event; the three arrays have one entry per pointer. */
    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchEnded(int id, float x, float y);

    /** Every pointer still down when the system took the gesture away. */
    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);

    /** The hardware back key; the game decides what it means. */
    public static native void nativeKeyBack();

    /** The activity went to the background (Activity.onPause). */
    public static native void nativeOnPause();

    /** The activity came back (Activity.onResume). */
    public static native void nativeOnResume();

    /**
     * Pixels at each edge of the surface that a cutout or rounded corners hide (from the window's
     * display-cutout insets). Before the game runs from any thread; afterwards on the render thread.
     */
    public static native void nativeSetSafeInsets(int left, int top, int right, int bottom);
}
