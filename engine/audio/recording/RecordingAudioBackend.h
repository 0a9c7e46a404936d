#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A backend for tests: writes down every call in order and keeps the state a real device would
// have (music track, playing and paused effects, preloads, volumes) without making a sound.
// Sounds never end on their own; finishOneShotSounds() plays the part of time passing.
class RecordingAudioBackend final : public AudioBackend {
public:
    // One call as it reached the backend, named like the AudioEngine method. `flag` is the loop
    // flag of the plays and the releaseData flag of stopBackgroundMusic; `value` is the volume of
    // the volume setters. Calls by handle carry the name of the handle's sound ("" for none).
    struct Call {
        std::string op{};
        std::string name{};
        bool flag = false;
        float value = 0.0f;

        bool operator==(const Call&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Call& call) {
            return out << call.op << "('" << call.name << "', " << (call.flag ? "true" : "false") << ", "
                       << call.value << ")";
        }
    };

    // An effect that is on: playing, or paused.
    struct Effect {
        unsigned int handle = 0;
        std::string name;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        bool paused = false;
    };

    RecordingAudioBackend();

    const std::vector<Call>& calls() const { return m_calls; }
    // The calls of one operation, in order.
    std::vector<Call> calls(std::string_view op) const;
    // How often an operation was called, for one sound name or (empty name) for any.
    std::size_t count(std::string_view op, std::string_view name = {}) const;
    // Forgets the calls; the state stays.
    void clear() { m_calls.clear(); }

    // On and not paused.
    bool isEffectPlaying(unsigned int handle) const;
    bool isEffectPaused(unsigned int handle) const;
    // Null when the handle's sound is not on.
    const Effect* effect(unsigned int handle) const;
    // Every effect that is on, in start order.
    const std::vector<Effect>& effects() const { return m_effects; }
    // Names of the effects playing now (not paused), in start order.
    std::vector<std::string> playingEffects() const;
    bool isEffectPreloaded(std::string_view name) const;
    // Ends every effect and music that does not loop, as if it had played to its end.
    void finishOneShotSounds();

    // The track last started, until it is stopped or finishes ("" when there is none).
    const std::string& musicName() const { return m_musicName; }
    bool isMusicPaused() const { return !m_musicName.empty() && m_musicPaused; }
    bool isMusicLooping() const { return !m_musicName.empty() && m_musicLoop; }
    const std::string& preloadedMusic() const { return m_preloadedMusic; }
    float musicVolume() const { return m_musicVolume; }
    float effectsVolume() const { return m_effectsVolume; }

    void preloadBackgroundMusic(const std::string& name, const std::string& path) override;
    void playBackgroundMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !m_musicName.empty() && !m_musicPaused; }
    void setBackgroundMusicVolume(float volume) override;

    unsigned int playEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                            float pan, float gain) override;
    void stopEffect(unsigned int handle) override;
    void pauseEffect(unsigned int handle) override;
    void resumeEffect(unsigned int handle) override;
    bool isEffectActive(unsigned int handle) const override { return effect(handle) != nullptr; }
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name, const std::string& path) override;
    void setEffectsVolume(float volume) override;

private:
    void record(const char* op, const std::string& name = {}, bool flag = false, float value = 0.0f);
    Effect* findEffect(unsigned int handle);
    const std::string& nameOf(unsigned int handle) const;

    std::vector<Call> m_calls;
    std::vector<Effect> m_effects;
    std::vector<std::string> m_preloadedEffects;
    unsigned int m_nextHandle = 1;
    std::string m_musicName;
    std::string m_preloadedMusic;
    bool m_musicLoop = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
