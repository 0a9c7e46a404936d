package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.util.Collections;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.BeforeClass;
import org.junit.FixMethodOrder;
import org.junit.Test;
import org.junit.runners.MethodSorters;

/**
 * The game through a phone's lifecycle on real time: activities with GL threads of their own that
 * are destroyed and made again, contexts lost on pause, ads that are activities, a second thread
 * that misuses the entry points, and the player quitting. One game runs through the tests in name order.
 */
@FixMethodOrder(MethodSorters.NAME_ASCENDING)
public class LifecycleTest {
    private static final int WIDTH = 1024;
    private static final int HEIGHT = 768;
    private static HostProcess process;
    private static AdActivityAds ads;
    private static AndroidActivity activity;

    @BeforeClass
    public static void startTheProcess() throws Exception {
        ads = new AdActivityAds();
        process = new HostProcess(ads);
        // The window's insets arrive before the GL thread has drawn anything.
        VelvetFinchRenderer.nativeSetSafeInsets(64, 0, 32, 0);
        activity = new AndroidActivity(WIDTH, HEIGHT, 8, 60, false).start();
    }

    /** The game goes on: a few more steps within a limit no loaded machine reaches. */
    private static void assertTheGameGoesOn() throws Exception {
        assertTrue("the game made no steps", activity.awaitSteps(10, 30));
    }

    private static long steps() throws Exception {
        return activity.onGlThread(GameProbe::steps);
    }

    /** Steps the game makes in `seconds` of real time, which are never more than the clock allows. */
    private static long stepsIn(double seconds) throws Exception {
        long before = steps();
        long started = System.nanoTime();
        AndroidActivity.play(seconds);
        long stepped = steps() - before;
        double elapsed = (System.nanoTime() - started) / 1e9;
        assertTrue(stepped + " steps in " + elapsed + " s", stepped <= 60 * elapsed + 5);
        return stepped;
    }

    private static boolean centreIsLit() throws Exception {
        int[] frame = activity.onGlThread(() -> GameProbe.readFrame(new int[] {WIDTH / 2, HEIGHT / 2}));
        return (frame[2] >>> 8) != 0;
    }

    private static void assertNoContractErrors() {
        List<String> lines = process.log();
        assertFalse(lines.toString(), HostProcess.anyLine(lines, ".*(render thread; ignored|render thread has ended).*"));
    }

    @Test
    public void a_theFirstActivityRunsTheGameWithTheInsetsReportedBeforeIt() throws Exception {
        assertTheGameGoesOn();
        stepsIn(1.0);
        assertTrue(centreIsLit());
        process.log();
        assertTrue(process.seen().toString(), process.seen().contains("Application: safe area insets 64,0,32,0"));
        activity.onGlThread(() -> {
            VelvetFinchRenderer.nativeSetSafeInsets(0, 0, 0, 0);
            return null;
        });
        assertTrue(process.log().contains("Application: safe area insets 0,0,0,0"));
        assertNoContractErrors();
    }

    @Test
    public void b_anActivityMadeAgainGoesOnOnItsNewGlThreadTwice() throws Exception {
        for (double hertz : new double[] {120, 90}) {
            activity.finish();
            activity = new AndroidActivity(WIDTH, HEIGHT, 8, hertz, false).start();
            assertTheGameGoesOn();
            // At its 60 steps a second at most, whatever the display's rate.
            stepsIn(1.0);
            assertTrue(centreIsLit());
            List<String> lines = process.log();
            assertTrue(lines.toString(), lines.contains("from jni: nativeInit: a new render thread; the game goes on there"));
            assertFalse(lines.toString(), HostProcess.anyLine(lines, ".*(render thread; ignored|render thread has ended).*"));
        }
    }

    /**
     * The old GL thread is paused but has not ended yet (a Java thread's join returns before its native
     * thread is gone, and an activity may be made again before the old one is destroyed): the new
     * activity's resume and surface still take the game over.
     */
    @Test
    public void b2_aNewActivityTakesOverFromAPausedThreadThatHasNotEndedYet() throws Exception {
        AndroidActivity old = activity;
        old.pause();
        old.sync();
        activity = new AndroidActivity(WIDTH, HEIGHT, 8, 60, false).start();
        assertTheGameGoesOn();
        assertTrue(centreIsLit());
        old.finish();
        assertTheGameGoesOn();
        List<String> lines = process.log();
        assertTrue(lines.toString(), lines.contains("from jni: nativeInit: a new render thread; the game goes on there"));
        assertFalse(lines.toString(), HostProcess.anyLine(lines, ".*another thread is the render thread.*"));
    }

    @Test
    public void c_aContextLostOnPauseIsRebuiltOnResume() throws Exception {
        activity.pause();
        AndroidActivity.play(0.3);
        assertEquals(0, stepsIn(0.3));
        activity.resume();
        assertTheGameGoesOn();
        assertTrue(centreIsLit());
        assertTrue(HostProcess.anyLine(process.log(), ".*after a lost context restored.*"));
    }

    @Test
    public void d_aFloodFromAnotherThreadIsLoggedOnceASecondWithItsCount() throws Exception {
        final int calls = 200_000;
        long started = System.nanoTime();
        Thread other = new Thread(() -> {
            for (int i = 0; i < calls; ++i) VelvetFinchRenderer.nativeRender();
        });
        other.start();
        other.join();
        double seconds = (System.nanoTime() - started) / 1e9;
        AndroidActivity.play(1.1);
        // One more after a quiet second reports what was left out.
        Thread last = new Thread(VelvetFinchRenderer::nativeRender);
        last.start();
        last.join();

        Pattern line = Pattern.compile(
            "from jni: nativeRender: called off the render thread; ignored(?: \\((\\d+) more like it since the last such line\\))?");
        long reported = 0;
        int lines = 0;
        for (String text : process.log()) {
            Matcher m = line.matcher(text);
            if (!m.matches()) continue;
            ++lines;
            reported += 1 + (m.group(1) == null ? 0 : Long.parseLong(m.group(1)));
        }
        assertTrue(lines + " lines for " + seconds + " s of flood", lines >= 2 && lines <= 2 + (int) Math.ceil(seconds));
        assertEquals(calls + 1, reported);
    }

    /** The player leaves and comes back; the ad that asks for is an activity of its own. */
    private static void comeBackAndCountAds(boolean dismissBeforeResume) throws Exception {
        ads.dismissBeforeResume = dismissBeforeResume;
        ads.game = activity;
        HostCalls.clear();
        int closedBefore = ads.closed();
        activity.pause();
        AndroidActivity.play(0.2);
        activity.resume();
        assertTrue("no ad was shown", ads.awaitClosed(closedBefore + 1, 30));
        // Two seconds of play after coming back from the ad: time enough to ask for another.
        assertTrue("the game did not go on after the ad", activity.awaitSteps(120, 30));
        ads.game = null;
        int asked = Collections.frequency(HostCalls.lines(), "VornAds.showInterstitial[]");
        assertEquals("ads asked for", 1, asked);
    }

    @Test
    public void e_anAdDismissedBeforeTheGameResumesIsOneAd() throws Exception {
        comeBackAndCountAds(true);
    }

    @Test
    public void f_anAdDismissedAfterTheGameResumesIsOneAd() throws Exception {
        comeBackAndCountAds(false);
    }

    @Test
    public void z_yesInTheQuitDialogFinishesTheActivity() throws Exception {
        final AndroidActivity playing = activity;
        VelvetFinchRenderer.whenGameEnds = () -> new Thread(() -> {
            try {
                playing.finish();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }).start();
        HostCalls.clear();
        playing.queue(VelvetFinchRenderer::nativeKeyBack);
        float[] yes = null;
        for (int tries = 0; yes == null && tries < 1500; ++tries) {
            AndroidActivity.play(0.02);
            yes = playing.onGlThread(() -> GameProbe.dialogButton(true));
        }
        assertNotNull("no quit dialog", yes);
        // The dialog opens with a short animation; its button takes a tap once it has settled.
        assertTrue(playing.awaitSteps(60, 30));
        final float[] tap = playing.onGlThread(() -> GameProbe.dialogButton(true));
        playing.queue(() -> VelvetFinchRenderer.nativeTouchBegan(0, tap[0], tap[1]));
        playing.queue(() -> VelvetFinchRenderer.nativeTouchEnded(0, tap[0], tap[1]));
        assertTrue("the activity did not end", playing.awaitEnded(30.0));
        List<String> calls = HostCalls.lines();
        assertTrue(calls.toString(), calls.contains("VornSystemFunction.endSession[]"));
        assertEquals(calls.toString(), 1, Collections.frequency(calls, "VelvetFinchRenderer.onGameEnded[]"));
    }
}
