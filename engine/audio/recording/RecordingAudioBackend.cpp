/*
 * An audio backend that makes no sound: it logs the commands it receives and keeps a model of what
 * would be on, for callers to query. Each command is recorded first and then changes the model, so
 * an entry carries the name that was current before the change. No time passes in the model, so a
 * one-shot effect stays in m_effects until it is stopped or unloaded, or until
 * finishOneShotSounds() ends it.
 */
#include "engine/audio/recording/RecordingAudioBackend.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

RecordingAudioBackend::RecordingAudioBackend() {
    // Only a starting capacity; both lists grow beyond it.
    m_calls.reserve(64);
    m_effects.reserve(16);
}

// One layout serves all commands: flag carries loop or releaseData, value carries a volume. An
// effect's pitch, pan and gain are not logged but kept in its Effect.
void RecordingAudioBackend::record(const char* op, const std::string& name, bool flag, float value) {
    m_calls.push_back(Call{op, name, flag, value});
}

// Returns copies in call order, so later commands do not alter a result already taken.
std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls(std::string_view op) const {
    std::vector<Call> picked;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(picked),
                 [op](const Call& call) { return call.op == op; });
    return picked;
}

std::size_t RecordingAudioBackend::count(std::string_view op, std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& call) {
        // An empty name matches every call of that op, so it cannot be used to pick out calls
        // recorded without a name.
        return call.op == op && (name.empty() || call.name == name);
    }));
}

// Null when the handle's sound is not on. The pointer leads into m_effects, so use it before an
// effect is added or removed.
const RecordingAudioBackend::Effect* RecordingAudioBackend::effect(unsigned int handle) const {
    const auto it = std::find_if(m_effects.begin(), m_effects.end(),
                                 [handle](const Effect& effect) { return effect.handle == handle; });
    return it == m_effects.end() ? nullptr : &*it;
}

RecordingAudioBackend::Effect* RecordingAudioBackend::findEffect(unsigned int handle) {
    // Reuses the const lookup. Casting const away is allowed because this method has a non-const
    // object, whose effects are not const either.
    return const_cast<Effect*>(std::as_const(*this).effect(handle));
}

const std::string& RecordingAudioBackend::nameOf(unsigned int handle) const {
    // Static, so that the returned reference outlives the call when the handle is unknown.
    static const std::string none;
    const Effect* on = effect(handle);
    return on ? on->name : none;
}

bool RecordingAudioBackend::isEffectPlaying(unsigned int handle) const {
    const Effect* on = effect(handle);
    return on && !on->paused;
}

bool RecordingAudioBackend::isEffectPaused(unsigned int handle) const {
    const Effect* on = effect(handle);
    return on && on->paused;
}

// Lists names in start order; a name appears once for each of its sounds that is on and not
// paused.
std::vector<std::string> RecordingAudioBackend::playingEffects() const {
    std::vector<std::string> names;
    for (const Effect& on : m_effects)
        if (!on.paused) names.push_back(on.name);
    return names;
}

bool RecordingAudioBackend::isEffectPreloaded(std::string_view name) const {
    return std::find(m_preloadedEffects.begin(), m_preloadedEffects.end(), name) != m_preloadedEffects.end();
}

void RecordingAudioBackend::finishOneShotSounds() {
    // Paused one-shots end here too; loops stay as they are.
    std::erase_if(m_effects, [](const Effect& on) { return !on.loop; });
    if (!m_musicLoop) m_musicName.clear();
}

void RecordingAudioBackend::preloadBackgroundMusic(const std::string& name, const std::string&) {
    record("preloadBackgroundMusic", name);
    // Holds a single track, so a new preload replaces the previous name.
    m_preloadedMusic = name;
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& name, const std::string&, bool loop) {
    record("playBackgroundMusic", name, loop);
    m_musicName = name;
    // Playing implies loading, so the track still counts as preloaded after a stop without
    // releaseData.
    m_preloadedMusic = name;
    m_musicLoop = loop;
    m_musicPaused = false;
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    // Recorded before the name is cleared, or the entry would not tell which track was stopped.
    record("stopBackgroundMusic", m_musicName, releaseData);
    m_musicName.clear();
    m_musicPaused = false;
    if (releaseData) m_preloadedMusic.clear();
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", m_musicName);
    // With no music on, the call is logged but the flag stays off.
    if (!m_musicName.empty()) m_musicPaused = true;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", m_musicName);
    m_musicPaused = false;
}

void RecordingAudioBackend::rewindBackgroundMusic() {
    // Only logged, as the model has no playback position; a paused track stays paused.
    record("rewindBackgroundMusic", m_musicName);
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", {}, false, volume);
    m_musicVolume = volume;
}

unsigned int RecordingAudioBackend::playEffect(const std::string& name, const std::string&, bool loop,
                                               float pitch, float pan, float gain) {
    record("playEffect", name, loop);
    // Each start takes the next number, so playing one name twice gives two entries that can be
    // stopped separately.
    const unsigned int handle = m_nextHandle++;
    m_effects.push_back(Effect{handle, name, loop, pitch, pan, gain, false});
    return handle;
}

void RecordingAudioBackend::stopEffect(unsigned int handle) {
    // The name has to be looked up before the erase removes it. A handle that is not on is still
    // logged, with an empty name.
    record("stopEffect", nameOf(handle));
    std::erase_if(m_effects, [handle](const Effect& on) { return on.handle == handle; });
}

void RecordingAudioBackend::pauseEffect(unsigned int handle) {
    record("pauseEffect", nameOf(handle));
    if (Effect* on = findEffect(handle)) on->paused = true;
}

void RecordingAudioBackend::resumeEffect(unsigned int handle) {
    record("resumeEffect", nameOf(handle));
    if (Effect* on = findEffect(handle)) on->paused = false;
}

void RecordingAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
    for (Effect& on : m_effects)
        on.paused = true;
}

// Also resumes effects that were paused one by one through pauseEffect.
void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
    for (Effect& on : m_effects)
        on.paused = false;
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    // Preloaded names are kept; only unloadEffect drops those.
    m_effects.clear();
}

void RecordingAudioBackend::preloadEffect(const std::string& name, const std::string&) {
    record("preloadEffect", name);
    // Keeps the names unique, though a repeated preload is still logged.
    if (!isEffectPreloaded(name)) m_preloadedEffects.push_back(name);
}

void RecordingAudioBackend::unloadEffect(const std::string& name, const std::string&) {
    record("unloadEffect", name);
    // Ends every sound of that name, looping or not, since its data goes away.
    std::erase_if(m_effects, [&name](const Effect& on) { return on.name == name; });
    std::erase(m_preloadedEffects, name);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume", {}, false, volume);
    m_effectsVolume = volume;
}

}  // namespace engine
