#pragma once

#include "engine/audio/AudioBackend.h"

// The browser's audio behind the engine: Web Audio, with the browser decoding the pack's files
// (read from the page's file system). Browsers keep audio suspended until the player first touches
// the page, so sounds asked for before that start silently in time and are heard from the touch
// on. The sound graph lives in web/audio/web_audio.js; a handle names an effect there.
class WebAudioBackend final : public engine::AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    void preloadBackgroundMusic(const std::string& name, const std::string& path) override;
    void playBackgroundMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    unsigned int playEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                            float pan, float gain) override;
    void stopEffect(unsigned int handle) override;
    void pauseEffect(unsigned int handle) override;
    void resumeEffect(unsigned int handle) override;
    bool isEffectActive(unsigned int handle) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name, const std::string& path) override;
    void setEffectsVolume(float volume) override;
};
