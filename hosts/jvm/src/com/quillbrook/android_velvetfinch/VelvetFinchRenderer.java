package com.quillbrook.android_velvetfinch;

/**
 * The game's engine entry points. On Android a GLSurfaceView.Renderer calls nativeInit from
 * onSurfaceCreated and nativeRender from onDrawFrame, and the activity hands touches, the back key,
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

    /** One frame of 1/60 s. */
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
