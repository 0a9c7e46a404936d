package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.io.File;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.FixMethodOrder;
import org.junit.Test;
import org.junit.runners.MethodSorters;

/**
 * The real library driven as the Android host drives it: the JUnit thread plays the GL thread, at
 * 60 Hz. The game keeps running from one test to the next, so they run in name order.
 */
@FixMethodOrder(MethodSorters.NAME_ASCENDING)
public class GameEntryPointsTest {
    private static RunningGame game;

    @BeforeClass
    public static void startTheGame() throws Exception {
        game = new RunningGame(1024, 768);
    }

    private static List<String> log() {
        return game.log();
    }

    private static void frames(int count) {
        game.frames(count);
    }

    private static boolean anyLine(List<String> lines, String regex) {
        return RunningGame.anyLine(lines, regex);
    }

    @Test
    public void a_theFirstSurfaceLaunchesTheSplashSceneWhichAsksForTheNews() {
        log();
        frames(1);
        assertTrue(anyLine(game.seen(), "from jni: nativeInit: no EGL context is current; drawing offscreen at 1024x768"));
        assertTrue(anyLine(log(), "GameLayerBase::onEnter x.+"));
        frames(4 * 60);
        assertTrue(HostCalls.lines().contains("VornSystemFunction.newsBlast[]"));
    }

    @Test
    public void b_touchesAndTheBackKeyReachTheGame() {
        frames(60);
        log();
        VelvetFinchRenderer.nativeTouchBegan(0, 10f, 10f);
        VelvetFinchRenderer.nativeTouchesMoved(new int[] {0}, new float[] {12f}, new float[] {12f});
        VelvetFinchRenderer.nativeTouchEnded(0, 12f, 12f);
        VelvetFinchRenderer.nativeKeyBack();
        frames(1);
        // By now the splash has handed over to the home scene, which asks whether to quit.
        assertTrue(log().contains("HomeScene::onKeyBack()"));

        VelvetFinchRenderer.nativeTouchesMoved(new int[] {0, 1}, new float[] {1f}, new float[] {1f, 2f});
        VelvetFinchRenderer.nativeTouchesCancelled(null, null, null);
        List<String> lines = log();
        assertTrue(lines.contains("from jni: nativeTouchesMoved: missing or unequal arrays; ignored"));
        assertTrue(lines.contains("from jni: nativeTouchesCancelled: missing or unequal arrays; ignored"));
    }

    @Test
    public void c_backgroundAndForegroundPauseTheGameAndAskForAnAd() {
        frames(1);
        HostCalls.clear();
        VelvetFinchRenderer.nativeOnPause();
        assertTrue(log().contains("onPause"));
        VelvetFinchRenderer.nativeOnResume();
        assertTrue(log().contains("onResume"));
        frames(2);
        assertTrue(HostCalls.lines().toString(), HostCalls.lines().contains("VornAds.showInterstitial[]"));
    }

    @Test
    public void d_aRecreatedContextRestoresTheGlResourcesAndTheGameGoesOn() {
        log();
        VelvetFinchRenderer.nativeInit(1024, 768);
        frames(3);
        List<String> lines = log();
        assertFalse(lines.toString(), anyLine(lines, ".*(offscreen|failed|Failed).*"));
    }

    @Test
    public void e_callsOffTheRenderThreadAreIgnored() throws Exception {
        log();
        Thread other = new Thread(() -> {
            VelvetFinchRenderer.nativeRender();
            VelvetFinchRenderer.nativeKeyBack();
        });
        other.start();
        other.join();
        assertEquals(Arrays.asList("from jni: nativeRender: called off the render thread; ignored",
                         "from jni: nativeKeyBack: called off the render thread; ignored"),
            log());
    }

    @Test
    public void f_aSavedPhotoLandsInTheGalleryFolderAndTheGalleryIsTold() throws Exception {
        HostCalls.clear();
        GameProbe.savePhoto();
        File[] photos = new File(game.storage, "Velvet Finch").listFiles();
        // The name is the 32-bit millisecond count the game has always used, read unsigned.
        assertEquals(1, photos.length);
        assertTrue(photos[0].getName(), photos[0].getName().matches("[0-9]+\\.jpg"));
        byte[] start = Arrays.copyOf(Files.readAllBytes(photos[0].toPath()), 2);
        assertArrayEquals(new byte[] {(byte) 0xFF, (byte) 0xD8}, start);
        assertTrue(HostCalls.lines().contains("VornSystemFunction.refreshDCIM[" + photos[0].getPath() + "]"));
    }

    @Test
    public void g_aStoragePathWithAnEmojiSavesThePhotoInItsGalleryFolder() throws Exception {
        File dogs = new File(game.storage, "\uD83D\uDC36 Pictures");
        assertTrue(dogs.mkdir());
        game.system.sdCardPath = dogs.getPath();
        HostCalls.clear();
        GameProbe.savePhoto();
        File[] photos = new File(dogs, "Velvet Finch").listFiles();
        assertNotNull("no gallery folder in " + dogs, photos);
        assertEquals(1, photos.length);
        assertTrue(photos[0].getName(), photos[0].getName().matches("[0-9]+\\.jpg"));
        assertTrue(HostCalls.lines().toString(),
            HostCalls.lines().contains("VornSystemFunction.refreshDCIM[" + photos[0].getPath() + "]"));
    }
}
