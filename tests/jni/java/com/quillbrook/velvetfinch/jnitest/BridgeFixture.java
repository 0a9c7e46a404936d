package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertTrue;

import com.common.android.LaunchActivity;
import com.quillbrook.android_velvetfinch.HostCalls;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Before;
import org.junit.BeforeClass;

/** Loads the probe library once per JVM and gives every test unconnected services and empty logs. */
public abstract class BridgeFixture {
    static final String TAG = "from jni: ";

    @BeforeClass
    public static void loadLibrary() {
        if (loaded) return;
        LaunchActivity.loadLibrary(System.getProperty("vf.jni.library"));
        BridgeProbe.startLogCapture();
        loaded = true;
    }

    private static boolean loaded;

    @Before
    public void cleanSlate() {
        LaunchActivity.nativeInit();
        BridgeProbe.reset();
        HostCalls.clear();
        BridgeProbe.drainLog();
    }

    static List<String> log() {
        return new ArrayList<>(Arrays.asList(BridgeProbe.drainLog()));
    }

    static List<String> events() {
        return Arrays.asList(BridgeProbe.drainEvents());
    }

    static String call(String operation, String... args) {
        return BridgeProbe.call(operation, args, false);
    }

    static void assertLogged(List<String> log, String line) {
        assertTrue("expected \"" + line + "\" in " + log, log.contains(line));
    }

    /** Lines of the log that mention text. */
    static List<String> linesWith(List<String> log, String text) {
        List<String> out = new ArrayList<>();
        for (String line : log)
            if (line.contains(text)) out.add(line);
        return out;
    }
}
