package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertTrue;

import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import org.junit.BeforeClass;
import org.junit.Test;

/** Stalls and time in the background do not make the game race to catch up. */
public class PacingEventsTest {
    /** The most steps one call may run after a stall. */
    private static final int CATCH_UP_CAP = 4;

    private static RunningGame game;

    @BeforeClass
    public static void startTheGame() throws Exception {
        game = RunningGame.shared(1024, 768);
        game.frames(60);
    }

    private static long stepsOver(Runnable calls) {
        long steps = GameProbe.steps();
        calls.run();
        return GameProbe.steps() - steps;
    }

    @Test
    public void aFrameThatTookTwoSecondsStepsAtMostTheCapThenThePaceGoesOn() {
        game.frames(30);
        long stalled = stepsOver(() -> {
            game.pass(2.0);
            VelvetFinchRenderer.nativeRender();
        });
        assertTrue(stalled + " steps", stalled >= 1 && stalled <= CATCH_UP_CAP);
        long after = stepsOver(() -> game.frames(60));
        assertTrue(after + " steps", Math.abs(after - 60) <= 1);
    }

    @Test
    public void timeInTheBackgroundIsNotCaughtUp() {
        game.frames(30);
        VelvetFinchRenderer.nativeOnPause();
        game.pass(30.0);
        VelvetFinchRenderer.nativeOnResume();
        long firstSecond = stepsOver(() -> {
            VelvetFinchRenderer.nativeRender();
            game.frames(59);
        });
        assertTrue(firstSecond + " steps", Math.abs(firstSecond - 60) <= 1);
    }
}
