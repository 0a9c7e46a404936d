package com.quillbrook.velvetfinch.jnitest;

import com.common.android.LaunchActivity;
import com.common.android.jni.VornAds;
import com.common.android.jni.VornSystemFunction;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The app's process up to its first surface, as the Android host's onCreate leaves it: the real
 * library and the test probe loaded, the log captured, both services connected and the folders set.
 */
final class HostProcess {
    final File storage;
    final VornSystemFunction system;
    final VornAds ads;
    private final List<String> seen = new ArrayList<>();

    HostProcess(VornAds ads) throws Exception {
        this.ads = ads;
        LaunchActivity.loadLibrary(System.getProperty("vf.jni.library"));
        System.load(System.getenv("VF_GAME_PROBE"));
        GameProbe.startLogCapture();
        storage = Files.createTempDirectory("vf-storage").toFile();
        File writable = Files.createTempDirectory("vf-writable").toFile();
        LaunchActivity.nativeInit();
        system = new VornSystemFunction();
        system.sdCardPath = storage.getPath();
        system.nativeInit();
        ads.nativeInit();
        VelvetFinchRenderer.nativeSetPaths(System.getProperty("vf.resources"), writable.getPath() + "/");
    }

    /** The log lines since the last call; every line stays in seen(). */
    List<String> log() {
        List<String> lines = Arrays.asList(GameProbe.drainLog());
        seen.addAll(lines);
        return lines;
    }

    /** Every line log() has returned so far. */
    List<String> seen() {
        return seen;
    }

    static boolean anyLine(List<String> lines, String regex) {
        for (String line : lines)
            if (line.matches(regex)) return true;
        return false;
    }

    static int count(List<String> lines, String regex) {
        int n = 0;
        for (String line : lines)
            if (line.matches(regex)) ++n;
        return n;
    }
}
