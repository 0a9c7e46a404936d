package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchAudio;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.Test;

/** The audio backend over the host's audio class: what reaches the host, what it answers, what fails. */
public class AudioBackendBridgeTest extends BridgeFixture {
    private static final String A = "VelvetFinchAudio.";
    private static final String BGM = "/res/Sounds/1_BGM.mp3";

    @Before
    public void freshBackend() {
        VelvetFinchAudio.SCRIPT.reset();
        VelvetFinchAudio.reset();
        BridgeProbe.bindAudio(VelvetFinchAudio.class);
        HostCalls.clear();
        log();
    }

    /** Runs "op|arg|arg" steps ("ended" lets the music play to its end); answers each step's result. */
    private static List<String> run(String... steps) {
        List<String> answers = new ArrayList<>();
        for (String step : steps) {
            if (step.equals("ended")) {
                VelvetFinchAudio.musicEnded();
                continue;
            }
            String[] parts = step.split("\\|", -1);
            answers.add(BridgeProbe.audio(parts[0], Arrays.copyOfRange(parts, 1, parts.length), false));
        }
        return answers;
    }

    private static List<String> calls(String... lines) {
        List<String> out = new ArrayList<>();
        for (String line : lines) out.add(A + line);
        return out;
    }

    /** Steps, then the host calls they make, in order. */
    private static final Object[][] SEQUENCES = {
        {new String[] {"preloadMusic|" + BGM, "playMusic|" + BGM + "|true"},
            calls("preloadMusic[" + BGM + "]", "playMusic[" + BGM + ", true]")},
        {new String[] {"playMusic|" + BGM + "|true", "pauseMusic", "resumeMusic"},
            calls("playMusic[" + BGM + ", true]", "pauseMusic[]", "resumeMusic[]")},
        // Nothing on: pause, resume and a plain stop have nothing to act on.
        {new String[] {"pauseMusic", "resumeMusic", "stopMusic|false"}, calls()},
        // Stopped music is never resumed: the switch turned off stays off.
        {new String[] {"playMusic|" + BGM + "|true", "stopMusic|true", "pauseMusic", "resumeMusic"},
            calls("playMusic[" + BGM + ", true]", "stopMusic[true]")},
        // A release goes out even with nothing on, for a preloaded track.
        {new String[] {"preloadMusic|" + BGM, "stopMusic|true"}, calls("preloadMusic[" + BGM + "]", "stopMusic[true]")},
        // A track that does not loop and has ended is not played again by a pause and resume.
        {new String[] {"playMusic|" + BGM + "|false", "ended", "pauseMusic", "resumeMusic"},
            calls("playMusic[" + BGM + ", false]", "isMusicPlaying[]")},
        {new String[] {"playMusic|" + BGM + "|true", "pauseMusic", "rewindMusic"},
            calls("playMusic[" + BGM + ", true]", "pauseMusic[]", "playMusic[" + BGM + ", true]", "pauseMusic[]")},
        {new String[] {"rewindMusic"}, calls()},
        {new String[] {"playEffect|/a.mp3|true", "pauseEffect|1", "resumeEffect|1", "stopEffect|1"},
            calls("playEffect[/a.mp3, true, 1.0, 0.0, 1.0]", "pauseEffect[1]", "resumeEffect[1]", "stopEffect[1]")},
        {new String[] {"playEffect|/a.mp3|false|1.5|-0.5|0.25"}, calls("playEffect[/a.mp3, false, 1.5, -0.5, 0.25]")},
        {new String[] {"pauseAllEffects", "resumeAllEffects", "stopAllEffects"},
            calls("pauseAllEffects[]", "resumeAllEffects[]", "stopAllEffects[]")},
        // Unloading stops the file's looping streams first; its one-shots and other files play on.
        {new String[] {"playEffect|/a.mp3|true", "playEffect|/b.mp3|true", "playEffect|/a.mp3|false",
             "unloadEffect|/a.mp3"},
            calls("playEffect[/a.mp3, true, 1.0, 0.0, 1.0]", "playEffect[/b.mp3, true, 1.0, 0.0, 1.0]",
                "playEffect[/a.mp3, false, 1.0, 0.0, 1.0]", "stopEffect[1]", "unloadEffect[/a.mp3]")},
        {new String[] {"preloadEffect|/a.mp3", "setMusicVolume|0.5", "setEffectsVolume|0"},
            calls("preloadEffect[/a.mp3]", "setMusicVolume[0.5]", "setEffectsVolume[0.0]")},
    };

    @Test
    public void eachSequenceMakesItsHostCalls() {
        for (Object[] row : SEQUENCES) {
            freshBackend();
            run((String[]) row[0]);
            assertEquals(Arrays.toString((String[]) row[0]), row[1], HostCalls.lines());
        }
    }

    /** Steps, then the answer of the last one. */
    private static final String[][] ANSWERS = {
        {"playEffect|/a.mp3|false", "1"},
        {"playEffect|/a.mp3|true", "isEffectActive|1", "true"},
        // The host does not report when a one-shot ends, so it never counts as on.
        {"playEffect|/a.mp3|false", "isEffectActive|1", "false"},
        {"playEffect|/a.mp3|true", "stopEffect|1", "isEffectActive|1", "false"},
        {"playEffect|/a.mp3|true", "stopAllEffects", "isEffectActive|1", "false"},
        {"playEffect|/a.mp3|true", "unloadEffect|/a.mp3", "isEffectActive|1", "false"},
        {"playMusic|" + BGM + "|true", "isMusicPlaying", "true"},
        {"playMusic|" + BGM + "|true", "pauseMusic", "isMusicPlaying", "false"},
        {"playMusic|" + BGM + "|true", "stopMusic|false", "isMusicPlaying", "false"},
        {"playMusic|" + BGM + "|false", "ended", "isMusicPlaying", "false"},
        {"isMusicPlaying", "false"},
    };

    @Test
    public void theBackendAnswersAsThePlayerWould() {
        for (String[] row : ANSWERS) {
            freshBackend();
            List<String> answers = run(Arrays.copyOf(row, row.length - 1));
            assertEquals(Arrays.toString(row), row[row.length - 1], answers.get(answers.size() - 1));
        }
    }

    @Test
    public void pathsArriveWholeWithSpacesAndCharactersOutsideTheBasicPlane() {
        String path = "/data/user/0/\uD83D\uDC36 h\u00FCnd/Sounds/all star.mp3";
        run("playEffect|" + path + "|false", "playMusic|" + path + "|true");
        assertEquals(calls("playEffect[" + path + ", false, 1.0, 0.0, 1.0]", "playMusic[" + path + ", true]"),
            HostCalls.lines());
    }

    @Test
    public void aThreadTheVmDoesNotKnowIsAttachedForTheCall() {
        assertEquals("1", BridgeProbe.audio("playEffect", new String[] {"/a.mp3", "false"}, true));
        assertEquals("NativeThread", HostCalls.snapshot().get(0).thread);
    }

    @Test
    public void aHostLackingMethodsMakesThoseCallsLoggedNoOps() {
        BridgeProbe.bindAudio(PartialAudioHost.class);
        List<String> bound = Arrays.asList(BridgeProbe.drainLevelledLog());
        assertEquals(bound.toString(), 13, linesWith(bound, "W from jni: audio: the host lacks static ").size());
        assertTrue(bound.toString(),
            bound.contains("W from jni: audio: the host lacks static isMusicPlaying()Z; that call does nothing"));

        List<String> answers = run("preloadMusic|" + BGM, "playMusic|" + BGM + "|true", "isMusicPlaying", "pauseMusic",
            "resumeMusic", "stopMusic|true", "setMusicVolume|0", "playEffect|/a.mp3|true", "stopEffect|7",
            "unloadEffect|/a.mp3");
        // Without the question the backend's own record answers.
        assertEquals("true", answers.get(2));
        assertEquals("7", answers.get(7));
        assertEquals(Arrays.asList("PartialAudioHost.playMusic[" + BGM + ", true]", "PartialAudioHost.pauseMusic[]",
                         "PartialAudioHost.resumeMusic[]", "PartialAudioHost.playEffect[/a.mp3, true]"),
            HostCalls.lines());
        List<String> lines = Arrays.asList(BridgeProbe.drainLevelledLog());
        for (String missing : new String[] {"preloadMusic", "stopMusic", "setMusicVolume", "stopEffect", "unloadEffect"})
            assertTrue(missing + " in " + lines, lines.contains("D from jni: audio: " + missing + " is missing in the host; ignored"));
    }

    @Test
    public void aThrowingHostIsLoggedClearedAndTheCallCountsAsNotMade() {
        VelvetFinchAudio.SCRIPT.throwFrom("playEffect");
        VelvetFinchAudio.SCRIPT.throwFrom("playMusic");
        List<String> answers = run("playEffect|/a.mp3|true", "isEffectActive|0", "playMusic|" + BGM + "|true",
            "isMusicPlaying", "pauseMusic", "resumeMusic");
        assertEquals(Arrays.asList("0", "false", "", "false", "", ""), answers);
        assertEquals(calls("playEffect[/a.mp3, true, 1.0, 0.0, 1.0]", "playMusic[" + BGM + ", true]"), HostCalls.lines());
        List<String> lines = Arrays.asList(BridgeProbe.drainLevelledLog());
        assertTrue(lines.toString(), lines.contains("E from jni: playEffect: Java exception cleared: "
            + "java.lang.IllegalStateException: scripted failure in playEffect"));

        VelvetFinchAudio.SCRIPT.reset();
        VelvetFinchAudio.SCRIPT.throwFrom("isMusicPlaying");
        assertEquals(Arrays.asList("", "false", ""), run("playMusic|" + BGM + "|true", "isMusicPlaying", "stopMusic|false"));
        // Nothing was left pending: the next call goes through.
        assertEquals(calls("playMusic[" + BGM + ", true]", "isMusicPlaying[]", "stopMusic[false]"),
            HostCalls.lines().subList(2, 5));
    }
}
