#pragma once

#include <string>

namespace engine {

// What actually makes sound behind AudioEngine. The engine resolves every sound name first, so a
// backend gets both the name as the game asked for it and the full path of an existing file.
// Arguments arrive already sanitised: volumes and gain in [0, 1], pan in [-1, 1], pitch > 0.
// A handle of 0 means nothing was played; a handle that no longer refers to a sound is ignored.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadBackgroundMusic(const std::string& name, const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& name, const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    // Started, not paused and not finished.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual unsigned int playEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                                    float pan, float gain) = 0;
    virtual void stopEffect(unsigned int handle) = 0;
    virtual void pauseEffect(unsigned int handle) = 0;
    virtual void resumeEffect(unsigned int handle) = 0;
    // True while the handle's sound is playing or paused.
    virtual bool isEffectActive(unsigned int handle) const = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& name, const std::string& path) = 0;
    // Stops the effect's sounds that are still on, then drops its data.
    virtual void unloadEffect(const std::string& name, const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
