package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertTrue;

import com.common.android.LaunchActivity;
import com.common.android.jni.VornAds;
import com.common.android.jni.VornSystemFunction;
import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.io.File;
import java.nio.file.Files;
import org.junit.Test;

/**
 * The library exactly as an app ships it, with nothing visible but its entry points: started and
 * driven through those alone on the real clock, as an app's GL thread does. What the game does shows
 * only in its calls into the host's classes.
 */
public class ShippedLibraryTest {
    // Long enough for an emulated CPU drawing with an emulated GL; a working library is done far sooner.
    private static final long PATIENCE_MILLIS = 300_000;

    /** Renders a frame every 16 ms until the host has seen `call`; false if it never does. */
    private static boolean renderUntilTheHostSees(String call) throws InterruptedException {
        final long end = System.currentTimeMillis() + PATIENCE_MILLIS;
        while (System.currentTimeMillis() < end) {
            VelvetFinchRenderer.nativeRender();
            if (HostCalls.lines().contains(call)) return true;
            Thread.sleep(16);
        }
        return false;
    }

    @Test
    public void theEntryPointsAloneStartTheGameAndTakeItThroughTheBackground() throws Exception {
        LaunchActivity.loadLibrary(System.getProperty("vf.jni.library"));
        File writable = Files.createTempDirectory("vf-writable").toFile();
        LaunchActivity.nativeInit();
        VornSystemFunction system = new VornSystemFunction();
        system.sdCardPath = Files.createTempDirectory("vf-storage").toFile().getPath();
        system.nativeInit();
        VornAds ads = new VornAds();
        ads.nativeInit();
        VelvetFinchRenderer.nativeSetPaths(System.getProperty("vf.resources"), writable.getPath() + "/");
        // A small surface: under emulation every pixel costs.
        VelvetFinchRenderer.nativeInit(320, 240);

        assertTrue("the splash never asked for the news: " + HostCalls.lines(),
                renderUntilTheHostSees("VornSystemFunction.newsBlast[]"));

        VelvetFinchRenderer.nativeTouchBegan(0, 10f, 10f);
        VelvetFinchRenderer.nativeTouchEnded(0, 10f, 10f);
        VelvetFinchRenderer.nativeKeyBack();
        HostCalls.clear();
        VelvetFinchRenderer.nativeOnPause();
        VelvetFinchRenderer.nativeOnResume();
        assertTrue("coming back to the foreground asked for no ad: " + HostCalls.lines(),
                renderUntilTheHostSees("VornAds.showInterstitial[]"));
        LaunchActivity.nativeFinalize();
    }
}
