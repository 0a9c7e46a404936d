package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertTrue;

import com.common.android.jni.VornAds;
import org.junit.Test;

/**
 * A GLSurfaceView left at its default EGL config has no stencil buffer: the climbing game's torch must
 * still show the lit wall inside its beam and the dark everywhere else.
 */
public class NoStencilTest {
    @Test
    public void theTorchShowsTheLitWallWithoutAStencilBuffer() throws Exception {
        HostProcess process = new HostProcess(new VornAds());
        AndroidActivity activity = new AndroidActivity(1024, 768, 0, 60, false).start();
        assertTrue("the game made no steps", activity.awaitSteps(1, 30));
        assertTrue(process.log().toString(), process.seen().contains(
            "from jni: nativeInit: the surface has no stencil buffer; clipping draws through offscreen masks"));
        activity.onGlThread(() -> {
            GameProbe.enterClimbScene();
            return null;
        });
        // The fade, the torch growing after 3 s and the dark falling over 3 s after 2.5 s: 7.5 s of play.
        assertTrue("the climbing game did not go on", activity.awaitSteps(450, 60));
        // Above the beam's centre (pixels from the lower left): the wall, neither the torch's cream disc
        // nor the dark; far from it: the dark.
        int[] points = {512, 384, 470, 440, 560, 440, 300, 650, 800, 120};
        int[] frame = activity.onGlThread(() -> GameProbe.readFrame(points));
        for (int i = 0; i < 3; ++i) {
            int r = frame[2 + i] >>> 24, g = (frame[2 + i] >>> 16) & 0xff, b = (frame[2 + i] >>> 8) & 0xff;
            String where = "(" + points[2 * i] + ", " + points[2 * i + 1] + ") is " + Integer.toHexString(frame[2 + i]);
            assertTrue(where + ": not the wall", r + g + b > 90 && !(r > 200 && g > 200));
        }
        for (int i = 3; i < 5; ++i) {
            int r = frame[2 + i] >>> 24, g = (frame[2 + i] >>> 16) & 0xff, b = (frame[2 + i] >>> 8) & 0xff;
            assertTrue(Integer.toHexString(frame[2 + i]) + " is not dark", r < 40 && g < 40 && b < 40);
        }
        activity.finish();
    }
}
