package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import org.junit.BeforeClass;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/** nativeRender paces the game by the clock, whatever the display's refresh rate. */
@RunWith(Parameterized.class)
public class PacingTest {
    private static RunningGame game;

    @BeforeClass
    public static void startTheGame() throws Exception {
        game = RunningGame.shared(1024, 768);
        game.frames(60);
    }

    @Parameters(name = "{0} Hz")
    public static Object[] rates() {
        return new Object[] {30, 60, 90, 120, 144};
    }

    @Parameter public int hertz;

    @Test
    public void tenSecondsOfFramesStepTheGameSixHundredTimesAndDrawEveryCall() {
        long steps = GameProbe.steps();
        long draws = GameProbe.draws();
        game.frames(10 * hertz, hertz);
        long stepped = GameProbe.steps() - steps;
        assertTrue(hertz + " Hz gave " + stepped + " steps", Math.abs(stepped - 600) <= 1);
        // A call with no step due draws the same frame again.
        assertEquals(10 * hertz, GameProbe.draws() - draws);
    }
}
