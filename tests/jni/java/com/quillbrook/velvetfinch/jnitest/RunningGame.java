package com.quillbrook.velvetfinch.jnitest;

import com.common.android.jni.VornAds;
import com.common.android.jni.VornSystemFunction;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.io.File;
import java.util.List;

/**
 * The real library started as the Android host starts it, on the calling thread (which plays the GL
 * thread), with the frame pacing on a hand-set clock: each frame() moves the clock by one display
 * refresh and renders once.
 */
final class RunningGame {
    static final double START_SECONDS = 1000.0;

    final File storage;
    final VornSystemFunction system;
    final VornAds ads;
    private final HostProcess process;
    private double seconds = START_SECONDS;

    private static RunningGame shared;

    /** One game per JVM for test classes that share it: the first call starts it at width x height. */
    static RunningGame shared(int width, int height) throws Exception {
        if (shared == null) shared = new RunningGame(width, height);
        return shared;
    }

    RunningGame(int width, int height) throws Exception {
        process = new HostProcess(new VornAds());
        storage = process.storage;
        system = process.system;
        ads = process.ads;
        GameProbe.useManualClock(seconds);
        VelvetFinchRenderer.nativeInit(width, height);
    }

    double seconds() {
        return seconds;
    }

    /** Moves the clock on by `step` seconds without rendering (a stall, or time in the background). */
    void pass(double step) {
        seconds += step;
        GameProbe.setClock(seconds);
    }

    /** `count` displayed frames at `hertz`. */
    void frames(int count, double hertz) {
        double start = seconds;
        for (int i = 1; i <= count; ++i) {
            seconds = start + i / hertz;
            GameProbe.setClock(seconds);
            VelvetFinchRenderer.nativeRender();
        }
    }

    void frames(int count) {
        frames(count, 60.0);
    }

    /** The log lines since the last call; every line stays in seen(). */
    List<String> log() {
        return process.log();
    }

    /** Every line log() has returned so far. */
    List<String> seen() {
        return process.seen();
    }

    static boolean anyLine(List<String> lines, String regex) {
        return HostProcess.anyLine(lines, regex);
    }
}
