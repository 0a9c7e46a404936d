package com.quillbrook.android_velvetfinch.core;

import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.Map;

/**
 * Which pool sample and which streams belong to each sound. Effects the game plays are kept as recent
 * streams, which stopAllEffects, pauses and the effects volume reach; loop sounds, played by the game's
 * relative name, have streams of their own that only stopLoop stops, so that closing a dialog
 * (stopAllEffects) does not silence the race's engine loop. Not thread-safe: the library calls on its
 * render thread.
 */
public final class EffectStreams {
    /** The sound pool underneath (SoundPool on Android). */
    public interface Pool {
        /** A sample id > 0, loading in the background. */
        int load(String path);

        void unload(int sample);

        /** A stream id > 0, or 0 when the sample is not loaded yet. */
        int play(int sample, float left, float right, boolean loop, float rate);

        void stop(int stream);

        void pause(int stream);

        void resume(int stream);

        void setVolume(int stream, float left, float right);
    }

    static final int KEPT_STREAMS = 32;

    private final Pool pool;
    private final Map<String, Integer> samples = new HashMap<>();
    private final ArrayDeque<Stream> recent = new ArrayDeque<>();
    private final Map<String, Integer> loops = new HashMap<>();
    // Loop sounds asked for before their sample had loaded, by name: their file.
    private final Map<String, String> waitingLoops = new HashMap<>();
    private float effectsVolume = 1f;

    /** A stream and its volume before the effects volume. */
    private static final class Stream {
        final int id;
        final float left;
        final float right;

        Stream(int id, float left, float right) {
            this.id = id;
            this.left = left;
            this.right = right;
        }
    }

    public EffectStreams(Pool pool) {
        this.pool = pool;
    }

    public void preload(String path) {
        if (!samples.containsKey(path)) samples.put(path, pool.load(path));
    }

    /** Plays an effect: pan -1 left to 1 right, gain 0 to 1, pitch > 0 (1 normal). 0 when nothing plays. */
    public int play(String path, boolean loop, float pitch, float pan, float gain) {
        Integer sample = samples.get(path);
        if (sample == null) {
            // A first play only starts the load; SoundPool cannot play what it has not decoded.
            preload(path);
            return 0;
        }
        float p = Math.max(-1f, Math.min(1f, pan));
        float g = Math.max(0f, Math.min(1f, gain));
        float left = g * Math.min(1f, 1f - p);
        float right = g * Math.min(1f, 1f + p);
        float rate = Math.max(0.5f, Math.min(2f, pitch));
        int id = pool.play(sample, left * effectsVolume, right * effectsVolume, loop, rate);
        if (id != 0) {
            if (recent.size() == KEPT_STREAMS) recent.removeFirst();
            recent.addLast(new Stream(id, left, right));
        }
        return id;
    }

    public void stop(int stream) {
        pool.stop(stream);
    }

    /** Every effect stream the game played; loop sounds go on. */
    public void stopAll() {
        for (Stream stream : recent) pool.stop(stream.id);
        recent.clear();
    }

    /** Every effect stream (a dialog opened); loop sounds are the game's to stop. */
    public void pauseAll() {
        for (Stream stream : recent) pool.pause(stream.id);
    }

    public void resumeAll() {
        for (Stream stream : recent) pool.resume(stream.id);
    }

    public void setVolume(float volume) {
        effectsVolume = Math.max(0f, Math.min(1f, volume));
        for (Stream s : recent) pool.setVolume(s.id, s.left * effectsVolume, s.right * effectsVolume);
    }

    public void unload(String path) {
        Integer sample = samples.remove(path);
        if (sample != null) pool.unload(sample);
    }

    /**
     * Starts the loop sound `name` at `path` unless it already plays. One whose sample is still loading
     * starts when loaded() reports it.
     */
    public void playLoop(String name, String path) {
        if (loops.containsKey(name)) return;
        Integer sample = samples.get(path);
        if (sample == null) preload(path);
        int id = sample == null ? 0 : pool.play(sample, effectsVolume, effectsVolume, true, 1f);
        if (id == 0) {
            waitingLoops.put(name, path);
            return;
        }
        loops.put(name, id);
    }

    public void stopLoop(String name) {
        waitingLoops.remove(name);
        Integer id = loops.remove(name);
        if (id != null) pool.stop(id);
    }

    /** The pool has decoded `sample`: loop sounds waiting for it start now. */
    public void loaded(int sample) {
        for (Map.Entry<String, String> loop : new HashMap<>(waitingLoops).entrySet()) {
            Integer wanted = samples.get(loop.getValue());
            if (wanted == null || wanted != sample) continue;
            waitingLoops.remove(loop.getKey());
            playLoop(loop.getKey(), loop.getValue());
        }
    }

    /**
     * The file of a loop sound the game names relative to the pack ("Sounds/2_warning.mp3"); null for
     * a name that would leave the pack.
     */
    public static String loopPath(String packRoot, String name) {
        if (name == null || name.isEmpty() || name.startsWith("/")) return null;
        for (String part : name.split("/", -1))
            if (part.isEmpty() || part.equals(".") || part.equals("..")) return null;
        return packRoot + "/" + name;
    }
}
