package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;

import com.quillbrook.android_velvetfinch.GridlarkLoopSound;
import com.quillbrook.android_velvetfinch.HostCalls;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Before;
import org.junit.Test;

/** The four loop-sound functions call the player's static methods, from known and unknown threads. */
public class LoopSoundBridgeTest extends BridgeFixture {
    private static final String TAG = "libLoopSouund: ";

    /** Function, the host call it makes, and its own log lines. */
    private static final Object[][] FUNCTIONS = {
        {"preloadLoopSound", "GridlarkLoopSound.preloadLoopSounds[Sounds/2_warning.mp3]",
            Arrays.asList(TAG + "preloadLoopSoundJNI")},
        {"unloadLoopSound", "GridlarkLoopSound.unloadLoopSounds[Sounds/2_warning.mp3]", Collections.emptyList()},
        {"playLoopSound", "GridlarkLoopSound.playLoopSound[Sounds/2_warning.mp3, true]", Collections.emptyList()},
        {"stopLoopSound", "GridlarkLoopSound.stopLoopSound[Sounds/2_warning.mp3]", Collections.emptyList()},
    };

    @Before
    public void playerAnswers() {
        GridlarkLoopSound.SCRIPT.reset();
    }

    @Test
    public void eachFunctionCallsItsStaticMethodOnAnyThread() {
        for (boolean onNewThread : new boolean[] {false, true}) {
            for (Object[] row : FUNCTIONS) {
                HostCalls.clear();
                BridgeProbe.call((String) row[0], new String[] {"Sounds/2_warning.mp3"}, onNewThread);
                List<HostCalls.Call> calls = HostCalls.snapshot();
                assertEquals(row[0] + " calls", Arrays.asList(row[1]), HostCalls.lines());
                if (onNewThread) assertEquals("NativeThread", calls.get(0).thread);
                assertEquals(row[0] + " log", row[2], log());
            }
        }
    }

    @Test
    public void aNameWithASpaceArrivesWhole() {
        call("playLoopSound", "Sounds/all star.mp3");
        assertEquals(Arrays.asList("GridlarkLoopSound.playLoopSound[Sounds/all star.mp3, true]"), HostCalls.lines());
    }

    @Test
    public void aThrowingPlayerIsLoggedAndCleared() {
        GridlarkLoopSound.SCRIPT.throwFrom("playLoopSound");
        call("playLoopSound", "Sounds/12_dogrunning.mp3");
        assertEquals(1, linesWith(log(), TAG + "playLoopSound: Java exception cleared").size());
        call("stopLoopSound", "Sounds/12_dogrunning.mp3");
        assertEquals("GridlarkLoopSound.stopLoopSound[Sounds/12_dogrunning.mp3]", HostCalls.lines().get(1));
    }
}
