package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.FixMethodOrder;
import org.junit.Test;
import org.junit.runners.MethodSorters;

/**
 * The game's sound through the real library and the host's audio and loop-sound classes. The JUnit
 * thread plays the GL thread on the harness's hand-set clock; the game keeps running from one test
 * to the next, in name order.
 */
@FixMethodOrder(MethodSorters.NAME_ASCENDING)
public class GameSoundTest {
    /** The game's sound table, by number. */
    private static final String[] SOUNDS = {
        "Sounds/1_BGM.mp3", "Sounds/2_warning.mp3", "Sounds/3_telephonerang.mp3", "Sounds/4_thiefheihei.mp3",
        "Sounds/5_garage.mp3", "Sounds/6_choosed.mp3", "Sounds/7_drivecrash.mp3", "Sounds/8_peopleup.mp3",
        "Sounds/9_dead1.mp3", "Sounds/10_dead2.mp3", "Sounds/11_dog.mp3", "Sounds/12_dogrunning.mp3",
        "Sounds/13_dogcrash.mp3", "Sounds/14_dogdead.mp3", "Sounds/15_energy.mp3", "Sounds/16_food.mp3",
        "Sounds/17_countdown.mp3", "Sounds/18_lightbroken.mp3", "Sounds/19_thiefcrawl.mp3",
        "Sounds/20_lightfocus1.mp3", "Sounds/21_tap.mp3", "Sounds/22_thieffallingdown.mp3",
        "Sounds/23_firework.mp3", "Sounds/24_thiefhead.mp3", "Sounds/button.mp3", "Sounds/26_scaleplate.mp3",
        "Sounds/27_decoration2.mp3", "Sounds/28_decoration3.mp3", "Sounds/29_decoration4.mp3",
        "Sounds/30_yeah.mp3", "Sounds/all star.mp3",
    };
    private static final int WARNING = 1;
    private static final int DOG_RUNNING = 11;
    private static final int COUNTDOWN = 16;

    private static RunningGame game;
    private static String root;
    private static String renderThread;
    private static List<HostCalls.Call> launchCalls;

    @BeforeClass
    public static void startTheGame() throws Exception {
        root = System.getProperty("vf.resources").replaceAll("/+$", "");
        renderThread = Thread.currentThread().getName();
        HostCalls.clear();
        game = new RunningGame(1024, 768);
        launchCalls = HostCalls.snapshot();
    }

    private static void frames(int count) {
        game.frames(count);
    }

    /** The recorded calls to the two sound classes, without the volume and state questions. */
    private static List<String> soundCalls() {
        List<String> out = new ArrayList<>();
        for (String line : HostCalls.lines())
            if ((line.startsWith("VelvetFinchAudio.") || line.startsWith("GridlarkLoopSound."))
                && !line.startsWith("VelvetFinchAudio.isMusicPlaying"))
                out.add(line);
        return out;
    }

    /**
     * Taps the home scene's sound button until the switch shows `on`: the splash, the home scene's
     * entrance and a loading screen come first, for as many frames as the game's clock needs. Answers
     * the sound calls of the tap that flipped it.
     */
    private static List<String> tapSoundButtonUntil(boolean on) {
        for (int attempt = 0; attempt < 5000; ++attempt) {
            frames(30);
            HostCalls.clear();
            VelvetFinchRenderer.nativeTouchBegan(0, 159f, 668f);
            VelvetFinchRenderer.nativeTouchEnded(0, 159f, 668f);
            frames(1);
            if (GameProbe.isSoundOn() == on) return soundCalls();
        }
        throw new AssertionError("the home scene's sound button never turned the sound " + (on ? "on" : "off"));
    }

    private static String file(int number) {
        return root + "/" + SOUNDS[number];
    }

    private static void assertNothingStarts(List<String> calls) {
        for (String call : calls)
            assertFalse(calls.toString(), call.matches(".*\\.(play\\w*|resumeMusic)\\[.*"));
    }

    @Test
    public void a_theLaunchStartsTheLoopingTuneOnTheRenderThreadAtFullVolume() {
        List<String> lines = new ArrayList<>();
        for (HostCalls.Call call : launchCalls) {
            if (!call.method.startsWith("VelvetFinchAudio.")) continue;
            lines.add(call.toString());
            assertEquals(call.toString(), renderThread, call.thread);
        }
        // The engine hands its volumes to the new backend, then the sound service sets its own.
        assertEquals(Arrays.asList("VelvetFinchAudio.setMusicVolume[1.0]", "VelvetFinchAudio.setEffectsVolume[1.0]",
                         "VelvetFinchAudio.setMusicVolume[1.0]", "VelvetFinchAudio.setEffectsVolume[1.0]",
                         "VelvetFinchAudio.preloadMusic[" + file(0) + "]",
                         "VelvetFinchAudio.playMusic[" + file(0) + ", true]"),
            lines);
        assertTrue(game.log().contains("from jni: audio: music and effects play through "
                           + "com/quillbrook/android_velvetfinch/VelvetFinchAudio"));
    }

    @Test
    public void b_everyFileOfTheSoundTableReachesTheHostWithItsLoopFlag() {
        frames(1);
        for (int number = 0; number < SOUNDS.length; ++number) {
            HostCalls.clear();
            GameProbe.playEffect(number);
            assertEquals("effect " + number,
                Arrays.asList("VelvetFinchAudio.playEffect[" + file(number) + ", false, 1.0, 0.0, 1.0]"), soundCalls());

            HostCalls.clear();
            GameProbe.playLoopEffect(number);
            // The loop player gets the name as the table has it and finds the file itself.
            assertEquals("loop " + number,
                Arrays.asList("GridlarkLoopSound.preloadLoopSounds[" + SOUNDS[number] + "]",
                    "GridlarkLoopSound.playLoopSound[" + SOUNDS[number] + ", true]"),
                soundCalls());
            GameProbe.stopAllLoopSounds();
        }
    }

    @Test
    public void c_theHomeSoundButtonSilencesEverything() {
        assertEquals(Arrays.asList("VelvetFinchAudio.playEffect[" + file(24) + ", false, 1.0, 0.0, 1.0]",
                         "VelvetFinchAudio.stopMusic[true]", "VelvetFinchAudio.setMusicVolume[0.0]",
                         "VelvetFinchAudio.setEffectsVolume[0.0]"),
            tapSoundButtonUntil(false));
    }

    @Test
    public void d_withTheSwitchOffNothingPlaysNotEvenAfterBackgroundAndForeground() {
        HostCalls.clear();
        GameProbe.playEffect(24);
        GameProbe.playLoopEffect(WARNING);
        GameProbe.playEffect(0);
        VelvetFinchRenderer.nativeOnPause();
        VelvetFinchRenderer.nativeOnResume();
        frames(2);
        List<String> calls = soundCalls();
        assertNothingStarts(calls);
        assertFalse(calls.toString(), calls.contains("VelvetFinchAudio.playMusic[" + file(0) + ", true]"));
    }

    @Test
    public void e_switchedOnAgainTheTuneStartsOverAndTheKeptLoopPlays() {
        List<String> calls = tapSoundButtonUntil(true);
        assertTrue(calls.toString(), calls.contains("VelvetFinchAudio.playMusic[" + file(0) + ", true]"));
        assertTrue(calls.toString(), calls.contains("VelvetFinchAudio.setEffectsVolume[1.0]"));
        // The loop recorded while the switch was off starts with the next foreground.
        HostCalls.clear();
        VelvetFinchRenderer.nativeOnPause();
        VelvetFinchRenderer.nativeOnResume();
        assertTrue(soundCalls().toString(),
            soundCalls().contains("GridlarkLoopSound.playLoopSound[" + SOUNDS[WARNING] + ", true]"));
        GameProbe.stopAllLoopSounds();
    }

    @Test
    public void f_backgroundPausesMusicAndEffectsAndForegroundResumesThemWithEveryLoop() {
        GameProbe.playLoopEffect(DOG_RUNNING);
        GameProbe.playLoopEffect(COUNTDOWN);
        for (int round = 0; round < 2; ++round) {
            HostCalls.clear();
            VelvetFinchRenderer.nativeOnPause();
            assertEquals("round " + round,
                Arrays.asList("VelvetFinchAudio.pauseMusic[]", "VelvetFinchAudio.pauseAllEffects[]",
                    "GridlarkLoopSound.stopLoopSound[" + SOUNDS[DOG_RUNNING] + "]",
                    "GridlarkLoopSound.stopLoopSound[" + SOUNDS[COUNTDOWN] + "]"),
                soundCalls());
            HostCalls.clear();
            VelvetFinchRenderer.nativeOnResume();
            assertEquals("round " + round,
                Arrays.asList("VelvetFinchAudio.resumeMusic[]", "VelvetFinchAudio.resumeAllEffects[]",
                    "GridlarkLoopSound.playLoopSound[" + SOUNDS[DOG_RUNNING] + ", true]",
                    "GridlarkLoopSound.playLoopSound[" + SOUNDS[COUNTDOWN] + ", true]"),
                soundCalls());
            frames(2);
        }
        GameProbe.stopAllLoopSounds();
    }
}
