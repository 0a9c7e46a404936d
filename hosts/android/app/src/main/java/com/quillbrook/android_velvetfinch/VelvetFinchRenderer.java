package com.quillbrook.android_velvetfinch;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GLSurfaceView's renderer and the library's engine entry points. Every native method runs on the
 * GL thread (the activity queues input and lifecycle calls there); the library calls onGameEnded back
 * on that thread when the player has quit.
 */
public final class VelvetFinchRenderer implements GLSurfaceView.Renderer {
    /** What finishes the activity when the game ends; set by the activity while it lives. */
    public static volatile Runnable whenGameEnds;

    // GL thread only: a new context waits for its size before nativeInit.
    private boolean newContext;

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        newContext = true;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (newContext) {
            newContext = false;
            nativeInit(width, height);
        } else {
            nativeResize(width, height);
        }
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        nativeRender();
    }

    /** Called by the library after the frame in which the player quit. */
    static void onGameEnded() {
        Runnable finish = whenGameEnds;
        if (finish != null) finish.run();
    }

    public static native void nativeSetPaths(String resourceRoot, String writableDir);

    public static native void nativeInit(int width, int height);

    public static native void nativeResize(int width, int height);

    public static native void nativeRender();

    public static native void nativeTouchBegan(int id, float x, float y);

    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchEnded(int id, float x, float y);

    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);

    public static native void nativeKeyBack();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeSetSafeInsets(int left, int top, int right, int bottom);
}
