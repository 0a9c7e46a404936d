/*
 * Plays music and sound effects through SDL_mixer, and hands out a handle for each effect it
 * starts. The constructor opens the device and sets m_open last; the public methods test that flag
 * before they touch the mixer, so a failed start leaves a silent backend. Loaded files sit in two
 * maps keyed by path, which own them until they are unloaded, released or the destructor runs. An
 * effect goes from chunkFor to a free channel to a handle, and later calls by handle go back
 * through channelOf.
 */
#include "engine/audio/sdl_mixer/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The low 8 bits of a handle hold the channel plus one, the bits above them the generation of the
// sound.
constexpr unsigned int kChannelBits = 8;
constexpr unsigned int kChannelMask = (1u << kChannelBits) - 1;
// The largest generation that survives the shift into a handle; the counter wraps here so that
// channelOf can compare it exactly.
constexpr unsigned int kGenerationMask = ~0u >> kChannelBits;
static_assert(SdlMixerAudioBackend::kChannelCount < static_cast<int>(kChannelMask));

// Maps 0..1 to SDL_mixer's 0..MIX_MAX_VOLUME (128), rounded: 0.5 gives 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// The level must lie in 0..1 to fit a Uint8, so callers need a pan within -1..1.
Uint8 panLevel(float level) {
    return static_cast<Uint8>(std::lround(level * 255.0f));
}

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    // The header zero-fills the gains; full gain lets setEffectsVolume set sensible channel
    // volumes before the first effect plays.
    m_gains.fill(1.0f);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("AudioEngine: no sound device (%s), playing silently", SDL_GetError());
        return;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int decoders = Mix_Init(wanted);
    // A missing decoder only gets a warning: the device is still opened, and files that fail to
    // load are reported one by one.
    if ((decoders & wanted) != wanted)
        logWarning("AudioEngine: missing decoders:%s%s", (decoders & MIX_INIT_MP3) ? "" : " MP3",
                   (decoders & MIX_INIT_OGG) ? "" : " OGG");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError("AudioEngine: cannot open the sound device (%s), playing silently", Mix_GetError());
        // Undone here because the destructor returns early while m_open is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // freeChannel scans exactly this many channels, more than the 8 SDL_mixer starts with.
    Mix_AllocateChannels(kChannelCount);
    // SDL_mixer marks a paused channel with SDL_GetTicks(), so a pause within the first millisecond
    // of SDL's clock would not stick; let the clock leave zero before anything can be paused.
    if (SDL_GetTicks() == 0) SDL_Delay(1);
    m_open = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!m_open) return;
    // Halt everything first, so that nothing is still playing the data freed below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : m_chunks)
        Mix_FreeChunk(chunk);
    for (auto& [path, music] : m_musics)
        Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& name, const std::string& path) {
    // The path is the key; the name only serves the log. A failed load is not cached, so the next
    // call tries the file again.
    if (auto hit = m_chunks.find(path); hit != m_chunks.end()) return hit->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logError("AudioEngine: cannot load sound '%s': %s", name.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(path, chunk);
    return chunk;
}

Mix_Music* SdlMixerAudioBackend::musicFor(const std::string& name, const std::string& path) {
    if (auto hit = m_musics.find(path); hit != m_musics.end()) return hit->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        logError("AudioEngine: cannot load music '%s': %s", name.c_str(), Mix_GetError());
        return nullptr;
    }
    m_musics.emplace(path, music);
    return music;
}

void SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& name, const std::string& path) {
    if (m_open) musicFor(name, path);
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& name, const std::string& path, bool loop) {
    if (!m_open) return;
    // Loading first means a broken file leaves the current track playing.
    Mix_Music* music = musicFor(name, path);
    if (!music) return;
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        logError("AudioEngine: cannot play music '%s': %s", name.c_str(), Mix_GetError());
        return;
    }
    // Stays set after a track ends by itself, so stopBackgroundMusic can still release its data.
    m_music = music;
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!m_open) return;
    Mix_HaltMusic();
    if (releaseData && m_music) {
        // m_music carries no path, so its entry is found by pointer. It has to go, or musicFor
        // would later return a freed track.
        std::erase_if(m_musics, [this](const auto& entry) { return entry.second == m_music; });
        Mix_FreeMusic(m_music);
    }
    m_music = nullptr;
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (m_open) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (m_open) Mix_ResumeMusic();
}

void SdlMixerAudioBackend::rewindBackgroundMusic() {
    // Mix_PlayingMusic counts a paused track too; seeking keeps it paused.
    if (m_open && m_music && Mix_PlayingMusic()) Mix_RewindMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    return m_open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    if (m_open) Mix_VolumeMusic(mixerVolume(volume));
}

// Returns the lowest free channel, or -1. Mix_Playing counts paused channels too, so a paused
// effect keeps its place.
int SdlMixerAudioBackend::freeChannel() const {
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (!Mix_Playing(channel)) return channel;
    return -1;
}

// Effects volume and the sound's own gain multiply: 0.5 and 0.5 give 0.25, which is mixer volume
// 32.
void SdlMixerAudioBackend::applyChannelVolume(int channel) const {
    Mix_Volume(channel, mixerVolume(m_effectsVolume * m_gains[static_cast<size_t>(channel)]));
}

// Returns 0 when nothing was started; channelOf rejects that value because its low bits are 0.
unsigned int SdlMixerAudioBackend::playEffect(const std::string& name, const std::string& path, bool loop,
                                              float, float pan, float gain) {
    if (!m_open) return 0;
    Mix_Chunk* chunk = chunkFor(name, path);
    if (!chunk) return 0;
    const int channel = freeChannel();
    if (channel < 0) {
        logWarning("AudioEngine: all %d channels busy, dropping '%s'", kChannelCount, name.c_str());
        return 0;
    }
    const auto slot = static_cast<size_t>(channel);
    // Volume and panning go on before the sound starts, so its first samples are already right.
    m_gains[slot] = gain;
    applyChannelVolume(channel);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, pan 0 gives 255 on
    // both.
    Mix_SetPanning(channel, panLevel(pan > 0.0f ? 1.0f - pan : 1.0f),
                   panLevel(pan < 0.0f ? 1.0f + pan : 1.0f));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        logError("AudioEngine: cannot play sound '%s': %s", name.c_str(), Mix_GetError());
        return 0;
    }
    // Counted up only once the sound has started, which makes older handles to this channel stale.
    // The first sound on channel 0 gets generation 1 and handle 257.
    m_generations[slot] = (m_generations[slot] + 1) & kGenerationMask;
    return (m_generations[slot] << kChannelBits) | static_cast<unsigned int>(channel + 1);
}

// Handle 773 is 3 * 256 + 5, so channel 4 in generation 3. The range check on the low bits keeps
// the array index valid. A finished sound's handle still resolves until its channel is used again.
int SdlMixerAudioBackend::channelOf(unsigned int handle) const {
    const unsigned int low = handle & kChannelMask;
    if (low == 0 || low > static_cast<unsigned int>(kChannelCount)) return -1;
    const int channel = static_cast<int>(low) - 1;
    return m_generations[static_cast<size_t>(channel)] == (handle >> kChannelBits) ? channel : -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned int handle) {
    if (const int channel = m_open ? channelOf(handle) : -1; channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::pauseEffect(unsigned int handle) {
    if (const int channel = m_open ? channelOf(handle) : -1; channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(unsigned int handle) {
    if (const int channel = m_open ? channelOf(handle) : -1; channel >= 0) Mix_Resume(channel);
}

// Needs Mix_Playing as well, since the handle of a finished sound can still match its channel.
// Paused effects count as active.
bool SdlMixerAudioBackend::isEffectActive(unsigned int handle) const {
    const int channel = m_open ? channelOf(handle) : -1;
    return channel >= 0 && Mix_Playing(channel);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (m_open) Mix_Pause(-1);
}

// Channel -1 means all channels, so effects paused singly by pauseEffect resume too.
void SdlMixerAudioBackend::resumeAllEffects() {
    if (m_open) Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (m_open) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
    if (m_open) chunkFor(name, path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    if (!m_open) return;
    const auto hit = m_chunks.find(path);
    if (hit == m_chunks.end()) return;
    // Mix_FreeChunk halts every channel still playing the chunk before freeing it.
    Mix_FreeChunk(hit->second);
    m_chunks.erase(hit);
}

// The volume is stored even without a device. Reapplying it to every channel changes sounds
// already playing, each with its own gain kept.
void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    if (!m_open) return;
    for (int channel = 0; channel < kChannelCount; ++channel)
        applyChannelVolume(channel);
}

}  // namespace engine
