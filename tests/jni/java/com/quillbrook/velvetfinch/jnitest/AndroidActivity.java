package com.quillbrook.velvetfinch.jnitest;

import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.util.concurrent.Callable;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.FutureTask;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

/**
 * An activity with a GLSurfaceView as Android runs it. Each activity has a GL thread of its own that
 * makes an EGL context (with the stencil bits asked for), calls nativeInit after every new context and
 * then nativeRender on a display clock of `hertz` with real sleeps. Events are queued to the GL thread
 * as queueEvent does. Pausing stops the drawing and, unless the context is preserved, destroys the
 * context; resuming makes a new one first. Finishing ends the GL thread with its context, as a
 * destroyed activity's GLSurfaceView does.
 */
final class AndroidActivity {
    final int width;
    final int height;
    private final int stencilBits;
    private final double hertz;
    private final boolean preserveContext;
    private final LinkedBlockingQueue<Runnable> events = new LinkedBlockingQueue<>();
    private final CountDownLatch ended = new CountDownLatch(1);
    private final Thread glThread;
    // GL thread only.
    private long context;
    private boolean paused;
    private boolean finishing;

    private static int made;

    AndroidActivity(int width, int height, int stencilBits, double hertz, boolean preserveContext) {
        this.width = width;
        this.height = height;
        this.stencilBits = stencilBits;
        this.hertz = hertz;
        this.preserveContext = preserveContext;
        glThread = new Thread(this::run, "GLThread " + ++made);
    }

    /**
     * onCreate, then onResume: nativeOnResume is queued, and the GL thread starts, runs the events
     * queued so far and then reports its surface, as a GLSurfaceView's thread does.
     */
    AndroidActivity start() {
        queue(VelvetFinchRenderer::nativeOnResume);
        glThread.start();
        return this;
    }

    /** glView.queueEvent. */
    void queue(Runnable event) {
        events.add(event);
    }

    /** Runs `call` on the GL thread and waits for its answer. */
    <T> T onGlThread(Callable<T> call) throws Exception {
        FutureTask<T> task = new FutureTask<>(call);
        queue(task);
        return task.get(10, TimeUnit.SECONDS);
    }

    /** Activity.onPause: nativeOnPause queued, then glView.onPause. */
    void pause() {
        queue(VelvetFinchRenderer::nativeOnPause);
        queue(() -> {
            paused = true;
            if (!preserveContext) loseContext();
        });
    }

    /** Activity.onResume: glView.onResume (a new context where it was lost), then nativeOnResume queued. */
    void resume() {
        queue(() -> {
            paused = false;
            if (context == 0) newContext();
        });
        queue(VelvetFinchRenderer::nativeOnResume);
    }

    /** Activity.finish from the UI thread: onPause, then onDestroy, which waits for the GL thread to end. */
    void finish() throws InterruptedException {
        pause();
        queue(() -> finishing = true);
        glThread.join(10_000);
    }

    /** True once the activity has ended (its GL thread is gone), waiting up to `seconds`. */
    boolean awaitEnded(double seconds) throws InterruptedException {
        return ended.await((long) (seconds * 1000), TimeUnit.MILLISECONDS);
    }

    /** Returns once the GL thread has run every event queued before this call. */
    void sync() throws Exception {
        onGlThread(() -> null);
    }

    /**
     * Waits until the game has made `count` more steps, for up to `limitSeconds` of real time (a loaded
     * machine steps more slowly than the clock); false if it has not by then.
     */
    boolean awaitSteps(long count, double limitSeconds) throws Exception {
        long target = onGlThread(GameProbe::steps) + count;
        long deadline = System.nanoTime() + (long) (limitSeconds * 1e9);
        while (onGlThread(GameProbe::steps) < target) {
            if (System.nanoTime() > deadline) return false;
            Thread.sleep(20);
        }
        return true;
    }

    /** Waits `seconds` of real time while the activity runs. */
    static void play(double seconds) throws InterruptedException {
        Thread.sleep((long) (seconds * 1000));
    }

    private void newContext() {
        context = GameProbe.makeContext(width, height, stencilBits);
        VelvetFinchRenderer.nativeInit(width, height);
    }

    private void loseContext() {
        GameProbe.dropContext(context);
        context = 0;
    }

    private void runEvents() {
        for (Runnable event; (event = events.poll()) != null && !finishing;) event.run();
    }

    private void run() {
        runEvents();
        newContext();
        final long period = (long) (1e9 / hertz);
        long next = System.nanoTime();
        while (!finishing) {
            runEvents();
            if (finishing) break;
            if (!paused && context != 0) {
                VelvetFinchRenderer.nativeRender();
            }
            next += period;
            long wait = next - System.nanoTime();
            if (wait > 0)
                LockSupport.parkNanos(wait);
            else
                next = System.nanoTime();
        }
        if (context != 0) loseContext();
        ended.countDown();
    }
}
