package com.quillbrook.velvetfinch.androidhost;

import static org.junit.Assert.assertEquals;

import com.quillbrook.android_velvetfinch.core.InterstitialCallbacks;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.function.Consumer;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameter;
import org.junit.runners.Parameterized.Parameters;

/** Whatever an SDK reports for one ad, the library gets one shown and one dismissed, or one failure. */
@RunWith(Parameterized.class)
public class InterstitialCallbacksTest {
    /** The queued native calls, in the order the GL thread would run them. */
    static final class Recorder implements InterstitialCallbacks.Target {
        final List<String> calls = Collections.synchronizedList(new ArrayList<>());

        @Override
        public void shown(int adType) {
            calls.add("shown " + adType);
        }

        @Override
        public void dismissed(int adType) {
            calls.add("dismissed " + adType);
        }

        @Override
        public void failed(int errorCode, int adType) {
            calls.add("failed " + errorCode + " " + adType);
        }
    }

    @Parameters(name = "{0}")
    public static Object[][] cases() {
        Consumer<InterstitialCallbacks> showedThenDismissed = c -> {
            c.asked(0);
            c.onShowed();
            c.onDismissed();
        };
        Consumer<InterstitialCallbacks> dismissedTwice = c -> {
            c.asked(1);
            c.onShowed();
            c.onDismissed();
            c.onDismissed();
        };
        Consumer<InterstitialCallbacks> dismissedWithoutShowed = c -> {
            c.asked(0);
            c.onDismissed();
        };
        Consumer<InterstitialCallbacks> notAskedFor = c -> {
            c.onShowed();
            c.onDismissed();
        };
        Consumer<InterstitialCallbacks> failedBeforeShowing = c -> {
            c.asked(0);
            c.onFailedToShow(3);
            c.onDismissed();
        };
        Consumer<InterstitialCallbacks> failedWhileShowing = c -> {
            c.asked(1);
            c.onShowed();
            c.onFailedToShow(3);
        };
        return new Object[][] {
            {"showed then dismissed", showedThenDismissed, Arrays.asList("shown 0", "dismissed 0")},
            {"dismissed twice", dismissedTwice, Arrays.asList("shown 1", "dismissed 1")},
            {"dismissed without showed", dismissedWithoutShowed, Arrays.asList("shown 0", "dismissed 0")},
            {"an ad the game did not ask for", notAskedFor, Collections.emptyList()},
            {"failed before showing", failedBeforeShowing, Arrays.asList("failed 3 0")},
            {"failed while showing", failedWhileShowing, Arrays.asList("shown 1", "dismissed 1")},
        };
    }

    @Parameter(0) public String name;
    @Parameter(1) public Consumer<InterstitialCallbacks> sdk;
    @Parameter(2) public List<String> expected;

    @Test
    public void theLibraryGetsOneWholeAd() {
        Recorder recorder = new Recorder();
        List<Runnable> queued = new ArrayList<>();
        InterstitialCallbacks callbacks = new InterstitialCallbacks(queued::add, recorder);
        sdk.accept(callbacks);
        // Nothing runs on the SDK's thread: all of it waits for the GL thread.
        assertEquals(Collections.emptyList(), recorder.calls);
        for (Runnable call : queued) call.run();
        assertEquals(expected, recorder.calls);
    }
}
