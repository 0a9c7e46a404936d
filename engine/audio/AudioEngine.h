#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The game's audio: one background music track and any number of short or looping effects.
//
// Names are resolved through FileUtils; a name that finds no file is logged and plays nothing, and so
// is an effect larger than FileLimits::kSoundEffect.
// The work is done by a backend. Until one is set (and after end()) a silent backend stands in,
// so game logic runs the same without a sound device. Render thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Null restores the silent backend. The new backend takes over the current volumes.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return m_backend.get(); }
    // Drops the backend with everything it holds (hosts call this before shutting their audio
    // down) and resets both volumes to 1.
    void end();

    void preloadBackgroundMusic(const std::string& name);
    // A missing file leaves the current music as it is.
    void playBackgroundMusic(const std::string& name, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Starts the current music again from its beginning, if it is playing or paused.
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    // Returns the effect's handle, or 0 when nothing plays. Pan runs from -1 (left) to 1 (right);
    // gain scales the effects volume for this sound only.
    unsigned int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int handle);
    void pauseEffect(unsigned int handle);
    void resumeEffect(unsigned int handle);
    // True while the handle's sound is playing or paused.
    bool isEffectActive(unsigned int handle) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    // Clamped to [0, 1].
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

private:
    // The sound's full path, or "" (with a log line) when it has no file; a reference into the file
    // lookup cache, valid until the search paths change.
    const std::string& resolve(const std::string& name) const;
    // The same for an effect, which is decoded whole: "" too (logged once per file) when the file is
    // beyond FileLimits::kSoundEffect, checked before any backend opens it.
    const std::string& resolveEffect(const std::string& name);

    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    // Each effect file's size verdict, by full path, so a play costs no second look at the disk; a new
    // backend (or end()) looks again.
    std::unordered_map<std::string, bool> m_effectFits;
};

}  // namespace engine
