#pragma once

#include <jni.h>

#include <initializer_list>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

// Music and effects played by the host: static methods of a Java class (on Android
// com.quillbrook.android_velvetfinch.VelvetFinchAudio, MediaPlayer and SoundPool behind it).
//
// The host gets the full path of the sound file the engine found, so it plays files, never assets.
// Each method is looked up on its own: one the class lacks makes that call a logged no-op, and a
// Java exception is logged and cleared. The backend keeps what the host cannot be asked cheaply,
// so that it never resumes music that was stopped nor pauses music that never started. Render
// thread only, like AudioEngine; a thread the VM does not know is attached for the call.
class HostAudioBackend final : public engine::AudioBackend {
public:
    // The host methods, in lookup order.
    enum Method {
        kPreloadMusic,
        kPlayMusic,
        kStopMusic,
        kPauseMusic,
        kResumeMusic,
        kIsMusicPlaying,
        kSetMusicVolume,
        kPreloadEffect,
        kPlayEffect,
        kStopEffect,
        kPauseEffect,
        kResumeEffect,
        kPauseAllEffects,
        kResumeAllEffects,
        kStopAllEffects,
        kUnloadEffect,
        kSetEffectsVolume,
        kMethodCount
    };

    // Holds hostClass by global reference and looks its methods up, logging each one it lacks.
    HostAudioBackend(JNIEnv* env, jclass hostClass);
    ~HostAudioBackend() override;
    HostAudioBackend(const HostAudioBackend&) = delete;
    HostAudioBackend& operator=(const HostAudioBackend&) = delete;

    void preloadBackgroundMusic(const std::string& name, const std::string& path) override;
    void playBackgroundMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    // Plays the track again from its start (and pauses it again if it was paused).
    void rewindBackgroundMusic() override;
    // The host's answer while a track is on; false without asking once it was stopped or paused.
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    unsigned int playEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                            float pan, float gain) override;
    void stopEffect(unsigned int handle) override;
    void pauseEffect(unsigned int handle) override;
    void resumeEffect(unsigned int handle) override;
    // The host does not report when a sound ends, so only looping effects count, until stopped.
    bool isEffectActive(unsigned int handle) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    // Stops the file's looping effects first: a sound pool keeps playing a stream it unloads.
    void unloadEffect(const std::string& name, const std::string& path) override;
    void setEffectsVolume(float volume) override;

private:
    enum class MusicState { None, Playing, Paused };

    // The environment for calling method, or null with a log line (method missing, no VM).
    JNIEnv* prepare(Method method) const;
    // A Java string of path, or null with a log line.
    jstring pathString(JNIEnv* env, Method method, const std::string& path) const;
    // Calls a void method, path's Java string first when given; false when it could not be made or threw.
    bool callVoid(Method method, std::initializer_list<jvalue> args, const std::string* path = nullptr) const;
    bool askMusicPlaying() const;

    jclass m_class = nullptr;
    jmethodID m_methods[kMethodCount] = {};
    MusicState m_musicState = MusicState::None;
    std::string m_musicPath;
    bool m_musicLoop = false;
    // Looping effects that are on, by handle, with their file's path.
    std::map<unsigned int, std::string> m_loops;
};
