package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.common.android.jni.VornAds;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import org.junit.BeforeClass;
import org.junit.FixMethodOrder;
import org.junit.Test;
import org.junit.runners.MethodSorters;

/**
 * The first surfaces a host reports: sizes past the limits every host shares, two GL threads racing
 * to be first, and a new activity after both ended. The tests run in name order on one process.
 */
@FixMethodOrder(MethodSorters.NAME_ASCENDING)
public class FirstSurfaceTest {
    private static HostProcess process;
    private static AndroidActivity activity;

    @BeforeClass
    public static void startTheProcess() throws Exception {
        process = new HostProcess(new VornAds());
    }

    @Test
    public void a_sizesPastTheLimitsStartNothing() throws Exception {
        int[][] sizes = {{Integer.MAX_VALUE, Integer.MAX_VALUE}, {16385, 768}, {1024, Integer.MIN_VALUE}, {0, 0}};
        Thread host = new Thread(() -> {
            for (int[] size : sizes) VelvetFinchRenderer.nativeInit(size[0], size[1]);
            VelvetFinchRenderer.nativeRender();
        });
        host.start();
        host.join();
        List<String> lines = process.log();
        // Repeats of one contract error within a second are counted, not written.
        assertTrue(lines.toString(), lines.contains(
            "from jni: nativeInit: surface of 2147483647x2147483647 (sides of 1 to 16384 pixels); waiting for a real one"));
        assertTrue(lines.toString(), lines.contains("from jni: nativeRender: the surface is not ready yet; ignored"));
        assertFalse(lines.toString(), HostProcess.anyLine(lines, ".*(GameLayerBase::onEnter|offscreen).*"));
    }

    @Test
    public void b_twoThreadsRacingTheFirstSurfaceStartOneGame() throws Exception {
        CountDownLatch ready = new CountDownLatch(2);
        Runnable glThread = () -> {
            long context = GameProbe.makeContext(1024, 768, 8);
            ready.countDown();
            try {
                ready.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            VelvetFinchRenderer.nativeInit(1024, 768);
            for (int i = 0; i < 10; ++i) VelvetFinchRenderer.nativeRender();
            GameProbe.dropContext(context);
        };
        Thread first = new Thread(glThread, "GLThread racing 1");
        Thread second = new Thread(glThread, "GLThread racing 2");
        first.start();
        second.start();
        first.join();
        second.join();
        List<String> lines = process.log();
        assertEquals(lines.toString(), 1,
            HostProcess.count(lines, "from jni: nativeInit: another thread is the render thread; ignored"));
        assertFalse(lines.toString(), HostProcess.anyLine(lines, ".*a second application object replaces the first.*"));
        assertTrue(lines.toString(), HostProcess.anyLine(lines, "GameLayerBase::onEnter x.+"));
    }

    @Test
    public void c_anActivityAfterBothThreadsEndedGoesOn() throws Exception {
        activity = new AndroidActivity(1024, 768, 8, 144, false).start();
        assertTrue("the game made no steps", activity.awaitSteps(10, 30));
        int[] frame = activity.onGlThread(() -> GameProbe.readFrame(new int[] {512, 384}));
        assertTrue((frame[2] >>> 8) != 0);
    }

    @Test
    public void d_aResizePastTheLimitsKeepsTheSurface() throws Exception {
        process.log();
        int[][] sizes = {{Integer.MAX_VALUE, Integer.MAX_VALUE}, {16385, 768}, {-1, 768}};
        for (int[] size : sizes) {
            activity.queue(() -> VelvetFinchRenderer.nativeResize(size[0], size[1]));
        }
        activity.sync();
        List<String> lines = process.log();
        assertTrue(lines.toString(), lines.contains("from jni: nativeResize: surface of 2147483647x2147483647; ignored"));
        assertFalse(lines.toString(), HostProcess.anyLine(lines, ".*the screen is now.*"));
        activity.finish();
    }
}
