package com.common.android;

import android.app.Activity;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.media.AudioManager;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.os.Process;
import android.util.Log;
import android.view.DisplayCutout;
import android.view.MotionEvent;
import android.view.Surface;
import android.view.SurfaceHolder;
import android.view.View;
import android.view.ViewGroup;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import com.common.android.jni.VornAds;
import com.common.android.jni.VornSystemFunction;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import com.quillbrook.android_velvetfinch.VelvetFinchAudio;
import com.quillbrook.android_velvetfinch.core.ResourcePack;
import java.io.File;
import java.io.IOException;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The game's only activity: a GLSurfaceView whose GL thread is the library's render thread. Input and
 * lifecycle calls are queued to that thread. The library outlives the activity within the process (a
 * new activity's GL thread takes the game over), except after the player quit: then the activity
 * finishes and the process ends with it, since a game that ended does not start again.
 */
public final class LaunchActivity extends Activity {
    private static final String TAG = "VelvetFinch";

    static {
        // From a class of the app, so that the library finds the sound classes when it loads.
        System.loadLibrary("velvetfinch");
    }

    // Once per process: the library keeps its folders for its whole life.
    private static boolean pathsSet;
    private static volatile boolean gameEnded;
    // UI thread only: the activity whose services and GL thread the library uses.
    private static LaunchActivity current;

    private GLSurfaceView glView;
    private VornSystemFunction system;
    private VornAds ads;

    public static native void nativeInit();

    public static native void nativeFinalize();

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
        File pack = unpackResources();
        // A relaunch may come before the finished activity's onDestroy: its GL thread ends now, so
        // that this activity's is the only one and nothing runs in the library while it connects.
        if (current != null) current.endGlThread();
        current = this;
        glView = new GLSurfaceView(this);
        nativeInit();
        system = new VornSystemFunction(this);
        system.nativeInit();
        ads = new VornAds(this, glView);
        ads.nativeInit();
        if (!pathsSet) {
            VelvetFinchRenderer.nativeSetPaths(pack.getPath(), getFilesDir().getPath() + "/");
            pathsSet = true;
        }
        // Once per process, like the game: a new activity keeps the sounds the game loaded.
        VelvetFinchAudio.start(getApplicationContext(), pack);

        glView.setEGLContextClientVersion(2);
        // RGBA8888, depth 16 and a stencil buffer for the clipping nodes (the library clips without
        // one too, more slowly).
        glView.setEGLConfigChooser(8, 8, 8, 8, 16, 8);
        glView.setPreserveEGLContextOnPause(true);
        // Starts the GL thread: everything above is done before the library's first call on it.
        glView.setRenderer(new VelvetFinchRenderer());
        glView.getHolder().addCallback(new FrameRate());
        glView.setOnApplyWindowInsetsListener(this::reportSafeInsets);
        setContentView(glView);
        VelvetFinchRenderer.whenGameEnds = () -> runOnUiThread(this::gameEnded);
        hideSystemBars();
    }

    // The pack in the APK's assets, copied to files on the first start and after an update. The
    // stand-in pack (about 5 MB in some 300 files) copies well within a second on the UI thread; a much
    // larger one would be copied on a thread of its own before the GL view is made.
    private File unpackResources() {
        try {
            return ResourcePack.unpack(new ApkAssets(getAssets()), getFilesDir(), packVersion());
        } catch (IOException e) {
            // The library then logs the missing pack and runs without pictures and sounds.
            Log.e(TAG, "cannot unpack the resource pack", e);
            return new File(getFilesDir(), ResourcePack.ASSET_FOLDER);
        }
    }

    // Changes with every install, also one that keeps the version name.
    private String packVersion() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.versionName + "/" + info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private void gameEnded() {
        gameEnded = true;
        finish();
    }

    @Override
    protected void onPause() {
        super.onPause();
        glView.queueEvent(VelvetFinchRenderer::nativeOnPause);
        glView.onPause();
        VelvetFinchAudio.abandonFocus();
    }

    @Override
    protected void onResume() {
        super.onResume();
        VelvetFinchAudio.requestFocus();
        glView.onResume();
        glView.queueEvent(VelvetFinchRenderer::nativeOnResume);
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    // Taking the view out of its window ends its GL thread and waits for it.
    private void endGlThread() {
        ViewGroup parent = (ViewGroup) glView.getParent();
        if (parent != null) parent.removeView(glView);
    }

    @Override
    protected void onDestroy() {
        if (current != this) {
            // A newer activity has connected its own services.
            super.onDestroy();
            return;
        }
        current = null;
        // The services go on the GL thread, after any ad callback still queued there.
        final VornAds goingAds = ads;
        final VornSystemFunction goingSystem = system;
        CountDownLatch done = new CountDownLatch(1);
        glView.queueEvent(() -> {
            goingAds.nativeDestroy();
            goingSystem.nativeDestroy();
            nativeFinalize();
            done.countDown();
        });
        try {
            done.await(500, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        VelvetFinchRenderer.whenGameEnds = null;
        super.onDestroy();
        if (gameEnded) Process.killProcess(Process.myPid());
    }

    @Override
    @SuppressWarnings("deprecation")
    public void onBackPressed() {
        // The game decides: a dialog closes, the home scene asks whether to quit.
        glView.queueEvent(VelvetFinchRenderer::nativeKeyBack);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        final int index = event.getActionIndex();
        final int id = event.getPointerId(index);
        final float x = event.getX(index);
        final float y = event.getY(index);
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                glView.queueEvent(() -> VelvetFinchRenderer.nativeTouchBegan(id, x, y));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                glView.queueEvent(() -> VelvetFinchRenderer.nativeTouchEnded(id, x, y));
                return true;
            case MotionEvent.ACTION_MOVE:
            case MotionEvent.ACTION_CANCEL: {
                final int count = event.getPointerCount();
                final int[] ids = new int[count];
                final float[] xs = new float[count];
                final float[] ys = new float[count];
                for (int i = 0; i < count; ++i) {
                    ids[i] = event.getPointerId(i);
                    xs[i] = event.getX(i);
                    ys[i] = event.getY(i);
                }
                if (action == MotionEvent.ACTION_MOVE)
                    glView.queueEvent(() -> VelvetFinchRenderer.nativeTouchesMoved(ids, xs, ys));
                else
                    glView.queueEvent(() -> VelvetFinchRenderer.nativeTouchesCancelled(ids, xs, ys));
                return true;
            }
            default:
                return super.onTouchEvent(event);
        }
    }

    // The cutout's edges in surface pixels; the game keeps its buttons inside the rest.
    private WindowInsets reportSafeInsets(View view, WindowInsets insets) {
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
            DisplayCutout cutout = insets.getDisplayCutout();
            final int left = cutout != null ? cutout.getSafeInsetLeft() : 0;
            final int top = cutout != null ? cutout.getSafeInsetTop() : 0;
            final int right = cutout != null ? cutout.getSafeInsetRight() : 0;
            final int bottom = cutout != null ? cutout.getSafeInsetBottom() : 0;
            glView.queueEvent(() -> VelvetFinchRenderer.nativeSetSafeInsets(left, top, right, bottom));
        }
        return view.onApplyWindowInsets(insets);
    }

    @SuppressWarnings("deprecation")
    private void hideSystemBars() {
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            getWindow().setDecorFitsSystemWindows(false);
            WindowInsetsController controller = getWindow().getInsetsController();
            if (controller == null) return;
            controller.hide(WindowInsets.Type.systemBars());
            controller.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
        } else {
            getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
        }
    }

    /**
     * The game steps at 60 a second and draws each step once; a 90 or 120 Hz display would draw every
     * frame again. Asks the display for 60 Hz where the platform lets an app (API 30).
     */
    private static final class FrameRate implements SurfaceHolder.Callback {
        @Override
        public void surfaceCreated(SurfaceHolder holder) {
            if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R)
                holder.getSurface().setFrameRate(60f, Surface.FRAME_RATE_COMPATIBILITY_FIXED_SOURCE);
        }

        @Override
        public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {}

        @Override
        public void surfaceDestroyed(SurfaceHolder holder) {}
    }
}
