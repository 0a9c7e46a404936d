package com.quillbrook.velvetfinch.androidhost;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;

import com.quillbrook.android_velvetfinch.core.EffectStreams;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/** Effects and loop sounds share one pool, but stopping every effect leaves the loops playing. */
public class EffectStreamsTest {
    /** A pool that records its calls; samples play once `ready` (a sample id's load has ended). */
    static final class RecordingPool implements EffectStreams.Pool {
        final List<String> calls = new ArrayList<>();
        int nextSample = 1;
        int nextStream = 100;
        boolean ready = true;

        @Override
        public int load(String path) {
            calls.add("load " + path);
            return nextSample++;
        }

        @Override
        public void unload(int sample) {
            calls.add("unload " + sample);
        }

        @Override
        public int play(int sample, float left, float right, boolean loop, float rate) {
            calls.add("play " + sample + " " + left + " " + right + " " + loop + " " + rate);
            return ready ? nextStream++ : 0;
        }

        @Override
        public void stop(int stream) {
            calls.add("stop " + stream);
        }

        @Override
        public void pause(int stream) {
            calls.add("pause " + stream);
        }

        @Override
        public void resume(int stream) {
            calls.add("resume " + stream);
        }

        @Override
        public void setVolume(int stream, float left, float right) {
            calls.add("volume " + stream + " " + left + " " + right);
        }
    }

    @Test
    public void stopAllAndPauseAllReachTheEffectsAndLeaveTheLoopSounds() {
        RecordingPool pool = new RecordingPool();
        EffectStreams streams = new EffectStreams(pool);
        streams.preload("/res/Sounds/24_click.mp3");
        streams.preload("/res/Sounds/2_warning.mp3");
        int click = streams.play("/res/Sounds/24_click.mp3", false, 1f, 0f, 1f);
        streams.playLoop("Sounds/2_warning.mp3", "/res/Sounds/2_warning.mp3");
        pool.calls.clear();
        streams.pauseAll();
        streams.resumeAll();
        streams.stopAll();
        assertEquals(Arrays.asList("pause " + click, "resume " + click, "stop " + click), pool.calls);
        pool.calls.clear();
        streams.stopLoop("Sounds/2_warning.mp3");
        assertEquals(Arrays.asList("stop 101"), pool.calls);
    }

    @Test
    public void aLoopAskedForWhileItsSampleLoadsStartsWhenLoadedUnlessStoppedFirst() {
        RecordingPool pool = new RecordingPool();
        pool.ready = false;
        EffectStreams streams = new EffectStreams(pool);
        streams.playLoop("Sounds/2_warning.mp3", "/res/Sounds/2_warning.mp3");
        streams.playLoop("Sounds/3_run.mp3", "/res/Sounds/3_run.mp3");
        streams.stopLoop("Sounds/3_run.mp3");
        pool.ready = true;
        pool.calls.clear();
        streams.loaded(1);
        streams.loaded(2);
        assertEquals(Arrays.asList("play 1 1.0 1.0 true 1.0"), pool.calls);
    }

    @Test
    public void aLoopPlayedAgainWhileItPlaysKeepsItsOneStream() {
        RecordingPool pool = new RecordingPool();
        EffectStreams streams = new EffectStreams(pool);
        streams.preload("/res/Sounds/3_run.mp3");
        streams.playLoop("Sounds/3_run.mp3", "/res/Sounds/3_run.mp3");
        streams.playLoop("Sounds/3_run.mp3", "/res/Sounds/3_run.mp3");
        assertEquals(1, pool.calls.stream().filter(c -> c.startsWith("play")).count());
    }

    @Test
    public void aFirstPlayOfAnUnloadedEffectOnlyStartsItsLoad() {
        RecordingPool pool = new RecordingPool();
        EffectStreams streams = new EffectStreams(pool);
        assertEquals(0, streams.play("/res/Sounds/5_jump.mp3", false, 1f, 0f, 1f));
        assertEquals(Arrays.asList("load /res/Sounds/5_jump.mp3"), pool.calls);
    }

    @Test
    public void panGainPitchAndTheEffectsVolumeShapeEachStream() {
        RecordingPool pool = new RecordingPool();
        EffectStreams streams = new EffectStreams(pool);
        streams.preload("a");
        streams.setVolume(0.5f);
        // Full left at gain 0.8, pitch past the pool's range.
        streams.play("a", false, 4f, -1f, 0.8f);
        assertEquals("play 1 0.4 0.0 false 2.0", pool.calls.get(pool.calls.size() - 1));
        pool.calls.clear();
        streams.setVolume(1f);
        assertEquals(Arrays.asList("volume 100 0.8 0.0"), pool.calls);
    }

    @Test
    public void loopNamesStayInsideThePack() {
        String[][] cases = {{"Sounds/all star.mp3", "/pack/Sounds/all star.mp3"}, {"../etc/passwd", null},
            {"/etc/passwd", null}, {"Sounds//x.mp3", null}, {"", null}, {"Sounds/./x.mp3", null}};
        for (String[] c : cases) {
            if (c[1] == null)
                assertNull(c[0], EffectStreams.loopPath("/pack", c[0]));
            else
                assertEquals(c[1], EffectStreams.loopPath("/pack", c[0]));
        }
    }
}
