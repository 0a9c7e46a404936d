package com.quillbrook.android_velvetfinch;

import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.IntentFilter;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.os.Build;
import android.util.Log;
import com.quillbrook.android_velvetfinch.core.EffectStreams;
import java.io.File;

/**
 * The game's music (MediaPlayer, prepared in the background so the GL thread never waits) and effects
 * (one SoundPool; loop sounds on streams of their own, see EffectStreams). The library calls the public
 * static methods on its GL thread; the activity calls start and the focus hooks on the UI thread.
 * Audio focus and headphones being unplugged pause the music and effects; focus coming back resumes
 * what focus paused.
 */
public final class VelvetFinchAudio {
    private static final String TAG = "VelvetFinchAudio";
    private static final Object lock = new Object();

    private static final AudioAttributes attributes = new AudioAttributes.Builder()
        .setUsage(AudioAttributes.USAGE_GAME)
        .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
        .build();
    private static SoundPool pool;
    private static EffectStreams streams;

    // Under lock: the player's own callbacks come on the main thread.
    private static MediaPlayer music;
    private static boolean musicWanted;
    private static boolean musicPaused;
    private static boolean musicEnded;
    private static float musicVolume = 1f;

    private static AudioManager audioManager;
    private static AudioFocusRequest focusRequest;
    private static boolean pausedByFocus;
    private static final AudioManager.OnAudioFocusChangeListener focusListener = VelvetFinchAudio::focusChanged;
    private static final BroadcastReceiver noisyReceiver = new BroadcastReceiver() {
        @Override
        public void onReceive(Context context, Intent intent) {
            if (AudioManager.ACTION_AUDIO_BECOMING_NOISY.equals(intent.getAction())) pauseForDevice(false);
        }
    };

    private VelvetFinchAudio() {}

    /**
     * The first onCreate of the process: the pool, the effects of the pack's "Sounds" folder loading,
     * the unplug receiver. Later activities keep them, as the game keeps what it loaded.
     */
    public static void start(Context appContext, File pack) {
        synchronized (lock) {
            if (pool != null) return;
            GridlarkLoopSound.resourceRoot = pack.getPath();
            pool = new SoundPool.Builder().setMaxStreams(16).setAudioAttributes(attributes).build();
            streams = new EffectStreams(new SoundPoolStreams(pool));
            pool.setOnLoadCompleteListener((soundPool, sample, status) -> {
                if (status == 0) synchronized (lock) {
                    streams.loaded(sample);
                }
            });
            File[] sounds = new File(pack, "Sounds").listFiles();
            if (sounds != null)
                for (File sound : sounds) streams.preload(sound.getPath());
        }
        audioManager = (AudioManager) appContext.getSystemService(Context.AUDIO_SERVICE);
        appContext.registerReceiver(noisyReceiver, new IntentFilter(AudioManager.ACTION_AUDIO_BECOMING_NOISY));
    }

    /** onResume: the game wants to be heard. */
    public static void requestFocus() {
        if (audioManager == null) return;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            focusRequest = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                .setAudioAttributes(attributes)
                .setOnAudioFocusChangeListener(focusListener)
                .build();
            audioManager.requestAudioFocus(focusRequest);
        } else {
            audioManager.requestAudioFocus(focusListener, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
        }
    }

    /** onPause. */
    public static void abandonFocus() {
        if (audioManager == null) return;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            if (focusRequest != null) audioManager.abandonAudioFocusRequest(focusRequest);
        } else {
            audioManager.abandonAudioFocus(focusListener);
        }
    }

    private static void focusChanged(int change) {
        if (change == AudioManager.AUDIOFOCUS_GAIN) {
            synchronized (lock) {
                if (!pausedByFocus) return;
                pausedByFocus = false;
                resumeMusic();
                resumeAllEffects();
            }
        } else if (change == AudioManager.AUDIOFOCUS_LOSS || change == AudioManager.AUDIOFOCUS_LOSS_TRANSIENT
            || change == AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK) {
            pauseForDevice(change != AudioManager.AUDIOFOCUS_LOSS);
        }
    }

    // A call, another app's sound or headphones unplugged: quiet until the game or focus resumes it.
    private static void pauseForDevice(boolean resumeOnFocus) {
        synchronized (lock) {
            if (!musicWanted || musicPaused) return;
            pausedByFocus = resumeOnFocus;
            pauseMusic();
            pauseAllEffects();
        }
    }

    public static void preloadMusic(String path) {}

    public static void playMusic(String path, boolean loop) {
        synchronized (lock) {
            releaseMusic();
            MediaPlayer player = new MediaPlayer();
            music = player;
            musicWanted = true;
            musicPaused = false;
            musicEnded = false;
            try {
                player.setAudioAttributes(attributes);
                player.setDataSource(path);
                player.setLooping(loop);
                player.setVolume(musicVolume, musicVolume);
                player.setOnPreparedListener(prepared -> {
                    synchronized (lock) {
                        if (prepared == music && musicWanted && !musicPaused) prepared.start();
                    }
                });
                player.setOnCompletionListener(done -> {
                    synchronized (lock) {
                        if (done == music) musicEnded = true;
                    }
                });
                player.prepareAsync();
            } catch (Exception e) {
                Log.w(TAG, "cannot play " + path, e);
                releaseMusic();
            }
        }
    }

    // A stopped MediaPlayer cannot start again without a new prepare, so it always goes.
    public static void stopMusic(boolean releaseData) {
        synchronized (lock) {
            releaseMusic();
        }
    }

    private static void releaseMusic() {
        if (music != null) music.release();
        music = null;
        musicWanted = false;
        musicPaused = false;
    }

    public static void pauseMusic() {
        synchronized (lock) {
            if (music == null) return;
            musicPaused = true;
            if (music.isPlaying()) music.pause();
        }
    }

    public static void resumeMusic() {
        synchronized (lock) {
            if (music == null || !musicPaused) return;
            musicPaused = false;
            pausedByFocus = false;
            // One still preparing starts when prepared.
            try {
                music.start();
            } catch (IllegalStateException preparing) {
            }
        }
    }

    public static boolean isMusicPlaying() {
        synchronized (lock) {
            return music != null && musicWanted && !musicPaused && !musicEnded;
        }
    }

    public static void setMusicVolume(float volume) {
        synchronized (lock) {
            musicVolume = volume;
            if (music != null) music.setVolume(volume, volume);
        }
    }

    public static void preloadEffect(String path) {
        synchronized (lock) {
            if (streams != null) streams.preload(path);
        }
    }

    public static int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        synchronized (lock) {
            return streams != null ? streams.play(path, loop, pitch, pan, gain) : 0;
        }
    }

    public static void stopEffect(int id) {
        synchronized (lock) {
            if (streams != null) streams.stop(id);
        }
    }

    public static void pauseEffect(int id) {
        synchronized (lock) {
            if (pool != null) pool.pause(id);
        }
    }

    public static void resumeEffect(int id) {
        synchronized (lock) {
            if (pool != null) pool.resume(id);
        }
    }

    public static void pauseAllEffects() {
        synchronized (lock) {
            if (streams != null) streams.pauseAll();
        }
    }

    public static void resumeAllEffects() {
        synchronized (lock) {
            if (streams != null) streams.resumeAll();
        }
    }

    public static void stopAllEffects() {
        synchronized (lock) {
            if (streams != null) streams.stopAll();
        }
    }

    public static void unloadEffect(String path) {
        synchronized (lock) {
            if (streams != null) streams.unload(path);
        }
    }

    public static void setEffectsVolume(float volume) {
        synchronized (lock) {
            if (streams != null) streams.setVolume(volume);
        }
    }

    /** For GridlarkLoopSound: the loop sounds share the pool. */
    static void playLoop(String name, String path) {
        synchronized (lock) {
            if (streams != null) streams.playLoop(name, path);
        }
    }

    static void stopLoop(String name) {
        synchronized (lock) {
            if (streams != null) streams.stopLoop(name);
        }
    }

    /** SoundPool under EffectStreams. */
    private static final class SoundPoolStreams implements EffectStreams.Pool {
        private final SoundPool pool;

        SoundPoolStreams(SoundPool pool) {
            this.pool = pool;
        }

        @Override
        public int load(String path) {
            return pool.load(path, 1);
        }

        @Override
        public void unload(int sample) {
            pool.unload(sample);
        }

        @Override
        public int play(int sample, float left, float right, boolean loop, float rate) {
            return pool.play(sample, left, right, 1, loop ? -1 : 0, rate);
        }

        @Override
        public void stop(int stream) {
            pool.stop(stream);
        }

        @Override
        public void pause(int stream) {
            pool.pause(stream);
        }

        @Override
        public void resume(int stream) {
            pool.resume(stream);
        }

        @Override
        public void setVolume(int stream, float left, float right) {
            pool.setVolume(stream, left, right);
        }
    }
}
