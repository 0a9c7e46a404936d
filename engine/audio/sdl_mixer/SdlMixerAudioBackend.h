#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// The desktop backend on SDL2_mixer: music streams through Mix_Music, effects are decoded
// Mix_Chunks played on a fixed set of channels. A handle names a channel and the generation of
// the sound started on it, so a handle whose sound was replaced does nothing.
//
// When the sound device cannot be opened the backend says so once and stays silent. It installs
// no SDL_mixer callbacks, so nothing of it runs on the audio thread. Pitch is ignored: SDL_mixer
// has no pitch control.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannelCount = 32;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // False when there is no sound device and everything is a no-op.
    bool isOpen() const { return m_open; }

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

private:
    // Cached or freshly loaded; null, with a log line, when the file does not decode.
    Mix_Chunk* chunkFor(const std::string& name, const std::string& path);
    _Mix_Music* musicFor(const std::string& name, const std::string& path);
    // The channel the handle's sound is on, or -1 when the handle is stale or invalid.
    int channelOf(unsigned int handle) const;
    int freeChannel() const;
    void applyChannelVolume(int channel) const;

    bool m_open = false;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::unordered_map<std::string, _Mix_Music*> m_musics;
    _Mix_Music* m_music = nullptr;
    std::array<unsigned int, kChannelCount> m_generations{};
    std::array<float, kChannelCount> m_gains{};
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
