package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.FixMethodOrder;
import org.junit.Test;
import org.junit.runners.MethodSorters;

/**
 * The surface changes size under a running game (onSurfaceChanged): the game is drawn at the new
 * size, with nothing reloaded and no coming back to the foreground. The game draws into its own
 * offscreen EGL surface, which takes each size. The tests run in name order on one game.
 */
@FixMethodOrder(MethodSorters.NAME_ASCENDING)
public class SurfaceTest {
    private static final String FOREGROUND = "event_come_to_foreground";
    private static RunningGame game;

    @BeforeClass
    public static void startTheSplash() throws Exception {
        game = new RunningGame(1024, 768);
        GameProbe.watchNotification(FOREGROUND);
        game.frames(30);
        game.log();
    }

    /** Whether the pixel 0xRRGGBBAA is not black. */
    private static boolean lit(int rgba) {
        return (rgba >>> 8) != 0;
    }

    /** The frame's size, then whether each (x, y) is lit. */
    private static void assertFrame(int width, int height, int[] points, boolean[] lit) {
        int[] frame = GameProbe.readFrame(points);
        assertEquals(width, frame[0]);
        assertEquals(height, frame[1]);
        for (int i = 0; i < lit.length; ++i)
            assertEquals("pixel (" + points[2 * i] + ", " + points[2 * i + 1] + ")", lit[i], lit(frame[2 + i]));
    }

    private static void assertNothingReloadedOrResumed() {
        List<String> lines = game.log();
        assertFalse(lines.toString(), RunningGame.anyLine(lines, ".*(lost context|offscreen|onResume).*"));
        assertEquals(0, GameProbe.timesPosted(FOREGROUND));
        assertFalse(HostCalls.lines().toString(), HostCalls.lines().contains("VornAds.showInterstitial[]"));
    }

    @Test
    public void a_theRunningSceneIsShownWholeInTheMiddleOfTheNewSize() {
        HostCalls.clear();
        VelvetFinchRenderer.nativeResize(1920, 1080);
        game.frames(2);
        // The splash was laid out for 4:3: 1440 x 1080 in the middle, black bars of 240 on both sides.
        assertFrame(1920, 1080, new int[] {960, 540, 250, 540, 1670, 540, 100, 540, 1820, 540},
            new boolean[] {true, true, true, false, false});
        assertNothingReloadedOrResumed();
    }

    @Test
    public void b_theNextSceneIsLaidOutForTheNewSizeAndFillsIt() {
        game.frames(4 * 60);
        // The home scene has entered (it takes the banner away).
        assertTrue(HostCalls.lines().toString(), HostCalls.lines().contains("VornAds.removeAds[]"));
        assertFrame(1920, 1080, new int[] {20, 540, 1900, 540, 960, 20, 960, 1060},
            new boolean[] {true, true, true, true});
        assertNothingReloadedOrResumed();
    }

    @Test
    public void c_theSameSizeAgainChangesNothing() {
        VelvetFinchRenderer.nativeResize(1920, 1080);
        game.frames(1);
        assertFalse(RunningGame.anyLine(game.log(), ".*the screen is now.*"));
        assertFrame(1920, 1080, new int[] {20, 540}, new boolean[] {true});
    }

    @Test
    public void d_aNewContextOfAnotherSizeReloadsAndTakesTheSize() {
        VelvetFinchRenderer.nativeInit(1280, 800);
        game.frames(1);
        List<String> lines = game.log();
        assertTrue(lines.toString(), RunningGame.anyLine(lines, ".*after a lost context restored.*"));
        assertEquals(1, GameProbe.timesPosted(FOREGROUND));
        int[] frame = GameProbe.readFrame(null);
        assertEquals(1280, frame[0]);
        assertEquals(800, frame[1]);
    }

    @Test
    public void e_aSurfaceOfNoSizeIsRefused() {
        VelvetFinchRenderer.nativeResize(0, 600);
        game.frames(1);
        assertTrue(game.log().contains("from jni: nativeResize: surface of 0x600; ignored"));
        assertEquals(1280, GameProbe.readFrame(null)[0]);
    }
}
