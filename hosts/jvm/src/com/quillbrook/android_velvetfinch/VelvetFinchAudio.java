package com.quillbrook.android_velvetfinch;

/**
 * The host's music and effects player: static methods the library calls on its render thread with
 * the full path of a sound file. The harness records every call and keeps the state a player would
 * report (is the music playing, the next stream id); SCRIPT makes chosen methods throw.
 */
public final class VelvetFinchAudio {
    public static final HostScript SCRIPT = new HostScript();
    private static boolean musicPlaying;
    private static int nextStream = 1;

    private VelvetFinchAudio() {}

    private static void call(String method, Object... args) {
        HostCalls.record("VelvetFinchAudio." + method, args);
        SCRIPT.check(method);
    }

    /** Forgets the player's state (not the recorded calls). */
    public static synchronized void reset() {
        musicPlaying = false;
        nextStream = 1;
    }

    /** The track played to its end, as one that does not loop does. */
    public static synchronized void musicEnded() {
        musicPlaying = false;
    }

    public static synchronized void preloadMusic(String path) { call("preloadMusic", path); }

    public static synchronized void playMusic(String path, boolean loop) {
        call("playMusic", path, loop);
        musicPlaying = true;
    }

    public static synchronized void stopMusic(boolean releaseData) {
        call("stopMusic", releaseData);
        musicPlaying = false;
    }

    public static synchronized void pauseMusic() {
        call("pauseMusic");
        musicPlaying = false;
    }

    public static synchronized void resumeMusic() {
        call("resumeMusic");
        musicPlaying = true;
    }

    public static synchronized boolean isMusicPlaying() {
        call("isMusicPlaying");
        return musicPlaying;
    }

    public static synchronized void setMusicVolume(float volume) { call("setMusicVolume", volume); }

    public static synchronized void preloadEffect(String path) { call("preloadEffect", path); }

    public static synchronized int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        call("playEffect", path, loop, pitch, pan, gain);
        return nextStream++;
    }

    public static synchronized void stopEffect(int streamId) { call("stopEffect", streamId); }

    public static synchronized void pauseEffect(int streamId) { call("pauseEffect", streamId); }

    public static synchronized void resumeEffect(int streamId) { call("resumeEffect", streamId); }

    public static synchronized void pauseAllEffects() { call("pauseAllEffects"); }

    public static synchronized void resumeAllEffects() { call("resumeAllEffects"); }

    public static synchronized void stopAllEffects() { call("stopAllEffects"); }

    public static synchronized void unloadEffect(String path) { call("unloadEffect", path); }

    public static synchronized void setEffectsVolume(float volume) { call("setEffectsVolume", volume); }
}
