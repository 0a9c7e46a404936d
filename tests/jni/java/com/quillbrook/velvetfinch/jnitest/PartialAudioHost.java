package com.quillbrook.velvetfinch.jnitest;

import com.quillbrook.android_velvetfinch.HostCalls;

/** An audio host of an older app: music without the playing question, and one-shot effects only. */
public final class PartialAudioHost {
    private PartialAudioHost() {}

    public static void playMusic(String path, boolean loop) { HostCalls.record("PartialAudioHost.playMusic", path, loop); }

    public static void pauseMusic() { HostCalls.record("PartialAudioHost.pauseMusic"); }

    public static void resumeMusic() { HostCalls.record("PartialAudioHost.resumeMusic"); }

    public static int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        HostCalls.record("PartialAudioHost.playEffect", path, loop);
        return 7;
    }
}
