package com.quillbrook.android_velvetfinch;

/**
 * The game's engine entry points. On Android a GLSurfaceView.Renderer calls nativeInit from
 * onSurfaceCreated, nativeResize from onSurfaceChanged and nativeRender from onDrawFrame, and the activity hands touches, the back key,
 * pause and resume to the GL thread with queueEvent. Every method here must be called on that one
 * render thread; the library ignores (and logs) calls from any other thread.
 */
public final class VelvetFinchRenderer {
    private VelvetFinchRenderer() {}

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
}
