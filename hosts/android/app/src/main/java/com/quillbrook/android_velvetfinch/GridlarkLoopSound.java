package com.quillbrook.android_velvetfinch;

import android.util.Log;
import com.quillbrook.android_velvetfinch.core.EffectStreams;

/**
 * Looping sounds by the game's relative name ("Sounds/2_warning.mp3"), in the unpacked pack, on the
 * effects' pool but on streams of their own. Called by the library on its GL thread.
 */
public final class GridlarkLoopSound {
    private static final String TAG = "GridlarkLoopSound";
    static volatile String resourceRoot = "";

    private GridlarkLoopSound() {}

    private static String path(String name) {
        String path = EffectStreams.loopPath(resourceRoot, name);
        if (path == null) Log.w(TAG, "refused the loop sound name \"" + name + "\"");
        return path;
    }

    public static void preloadLoopSounds(String name) {
        String path = path(name);
        if (path != null) VelvetFinchAudio.preloadEffect(path);
    }

    public static void unloadLoopSounds(String name) {
        VelvetFinchAudio.stopLoop(name);
    }

    public static void playLoopSound(String name, boolean loop) {
        String path = path(name);
        if (path != null) VelvetFinchAudio.playLoop(name, path);
    }

    public static void stopLoopSound(String name) {
        VelvetFinchAudio.stopLoop(name);
    }
}
