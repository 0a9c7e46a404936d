package com.quillbrook.android_velvetfinch;

/**
 * The host's looping-sound player: static methods the library calls with a sound's relative path
 * (for example "Sounds/2_warning.mp3"), resolved against the application's assets. The harness only
 * records the calls; SCRIPT makes chosen methods throw.
 */
public final class GridlarkLoopSound {
    public static final HostScript SCRIPT = new HostScript();

    private GridlarkLoopSound() {}

    private static void call(String method, Object... args) {
        HostCalls.record("GridlarkLoopSound." + method, args);
        SCRIPT.check(method);
    }

    public static void preloadLoopSounds(String file) { call("preloadLoopSounds", file); }

    public static void unloadLoopSounds(String file) { call("unloadLoopSounds", file); }

    public static void playLoopSound(String file, boolean loop) { call("playLoopSound", file, loop); }

    public static void stopLoopSound(String file) { call("stopLoopSound", file); }
}
