/*
 * Maps sound names to the handles of looping effects, so loops can be controlled by name. A handle
 * goes stale when its loop is ended elsewhere, so play and isPlaying ask AudioEngine about it and
 * do not rely on the table alone. play replaces a stale entry, which keeps each name in the table
 * at most once.
 */
#include "engine/audio/LoopSoundPlayer.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"

namespace engine {

LoopSoundPlayer* LoopSoundPlayer::getInstance() {
    static LoopSoundPlayer instance;
    return &instance;
}

std::vector<LoopSoundPlayer::Entry>::const_iterator LoopSoundPlayer::find(const std::string& name) const {
    return std::find_if(m_handles.begin(), m_handles.end(),
                        [&name](const Entry& entry) { return entry.first == name; });
}

void LoopSoundPlayer::preload(const std::string& name) {
    AudioEngine::getInstance()->preloadEffect(name);
}

void LoopSoundPlayer::unload(const std::string& name) {
    // This also removes the entry, so no handle is left for a sound whose data is dropped.
    stop(name);
    AudioEngine::getInstance()->unloadEffect(name);
}

void LoopSoundPlayer::play(const std::string& name) {
    AudioEngine* audio = AudioEngine::getInstance();
    // The engine's own stopAllEffects (or a backend change) may have ended a loop behind our back;
    // only a handle that is still on blocks a new start.
    if (auto it = find(name); it != m_handles.end()) {
        // A paused loop counts as active, so play leaves it paused and does not resume it.
        if (audio->isEffectActive(it->second)) return;
        m_handles.erase(it);
    }
    // A 0 handle, as from a missing file or the silent backend, is not stored, so the next play
    // tries again.
    if (const unsigned int handle = audio->playEffect(name, true); handle != 0)
        m_handles.emplace_back(name, handle);
}

void LoopSoundPlayer::stop(const std::string& name) {
    if (auto it = find(name); it != m_handles.end()) {
        AudioEngine::getInstance()->stopEffect(it->second);
        m_handles.erase(it);
    }
}

void LoopSoundPlayer::stopAll() {
    AudioEngine* audio = AudioEngine::getInstance();
    for (const auto& [name, handle] : m_handles)
        audio->stopEffect(handle);
    m_handles.clear();
}

// Entries stay in the table, so resumeAll reaches the same handles; backends ignore those that
// have gone stale.
void LoopSoundPlayer::pauseAll() {
    AudioEngine* audio = AudioEngine::getInstance();
    for (const auto& [name, handle] : m_handles)
        audio->pauseEffect(handle);
}

void LoopSoundPlayer::resumeAll() {
    AudioEngine* audio = AudioEngine::getInstance();
    for (const auto& [name, handle] : m_handles)
        audio->resumeEffect(handle);
}

bool LoopSoundPlayer::isPlaying(const std::string& name) const {
    const auto it = find(name);
    return it != m_handles.end() && AudioEngine::getInstance()->isEffectActive(it->second);
}

}  // namespace engine
