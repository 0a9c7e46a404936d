/*
 * Forwards each call of the engine's audio interface to a C function implemented in JavaScript.
 * The class keeps no state here: music is addressed as a single track, and effects by the handle
 * that playEffect returns. Constructing the backend starts the script side and destroying it ends
 * that side, so the other calls belong between the two.
 */
#include "web/audio/WebAudioBackend.h"

// Implemented in web_audio.js.
extern "C" {
// C linkage keeps these names unmangled, so the linker can match them with the JavaScript
// functions. Flags cross as int, 0 or 1, and texts as pointers into the program's memory.
void vf_audio_start();
void vf_audio_end();
void vf_audio_preload(const char* path);
void vf_audio_unload(const char* path);
void vf_audio_music_play(const char* path, int loop);
void vf_audio_music_stop();
void vf_audio_music_pause(int paused);
void vf_audio_music_rewind();
int vf_audio_music_playing();
void vf_audio_music_volume(float volume);
unsigned int vf_audio_effect_play(const char* path, int loop, float pitch, float pan, float gain);
void vf_audio_effect_stop(unsigned int handle);
void vf_audio_effect_pause(unsigned int handle, int paused);
int vf_audio_effect_active(unsigned int handle);
void vf_audio_effects_pause(int paused);
void vf_audio_effects_stop();
void vf_audio_effects_volume(float volume);
}

WebAudioBackend::WebAudioBackend() {
    vf_audio_start();
}

WebAudioBackend::~WebAudioBackend() {
    vf_audio_end();
}

// Only the path crosses over; the name is not used. The pointer belongs to the caller's string and
// is good only while that string lives, so it must not be kept past the call.
void WebAudioBackend::preloadBackgroundMusic(const std::string&, const std::string& path) {
    vf_audio_preload(path.c_str());
}

void WebAudioBackend::playBackgroundMusic(const std::string&, const std::string& path, bool loop) {
    vf_audio_music_play(path.c_str(), loop);
}

void WebAudioBackend::stopBackgroundMusic(bool) {
    // Decoded data stays with the page's cache either way; it is small next to the pictures.
    vf_audio_music_stop();
}

void WebAudioBackend::pauseBackgroundMusic() {
    vf_audio_music_pause(1);
}

// Pause and resume share one script function, told apart by the flag.
void WebAudioBackend::resumeBackgroundMusic() {
    vf_audio_music_pause(0);
}

void WebAudioBackend::rewindBackgroundMusic() {
    vf_audio_music_rewind();
}

bool WebAudioBackend::isBackgroundMusicPlaying() const {
    return vf_audio_music_playing() != 0;
}

void WebAudioBackend::setBackgroundMusicVolume(float volume) {
    vf_audio_music_volume(volume);
}

// The handle comes from the script unchanged and is what stopEffect, pauseEffect, resumeEffect and
// isEffectActive expect back.
unsigned int WebAudioBackend::playEffect(const std::string&, const std::string& path, bool loop, float pitch,
                                         float pan, float gain) {
    return vf_audio_effect_play(path.c_str(), loop, pitch, pan, gain);
}

void WebAudioBackend::stopEffect(unsigned int handle) {
    vf_audio_effect_stop(handle);
}

void WebAudioBackend::pauseEffect(unsigned int handle) {
    vf_audio_effect_pause(handle, 1);
}

void WebAudioBackend::resumeEffect(unsigned int handle) {
    vf_audio_effect_pause(handle, 0);
}

bool WebAudioBackend::isEffectActive(unsigned int handle) const {
    return vf_audio_effect_active(handle) != 0;
}

// Goes out as one call without handles, as this side has no list of the playing effects.
void WebAudioBackend::pauseAllEffects() {
    vf_audio_effects_pause(1);
}

void WebAudioBackend::resumeAllEffects() {
    vf_audio_effects_pause(0);
}

void WebAudioBackend::stopAllEffects() {
    vf_audio_effects_stop();
}

// Uses the same script call as the music preload, so the script is not told which of the two a
// path is for.
void WebAudioBackend::preloadEffect(const std::string&, const std::string& path) {
    vf_audio_preload(path.c_str());
}

void WebAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    vf_audio_unload(path.c_str());
}

void WebAudioBackend::setEffectsVolume(float volume) {
    vf_audio_effects_volume(volume);
}
