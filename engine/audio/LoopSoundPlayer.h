#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Named looping sounds on top of AudioEngine's looping effects: each name plays at most once at a
// time and loops until it is stopped. The desktop stand-in for the Android host's loop player.
class LoopSoundPlayer {
public:
    static LoopSoundPlayer* getInstance();

    LoopSoundPlayer() = default;
    LoopSoundPlayer(const LoopSoundPlayer&) = delete;
    LoopSoundPlayer& operator=(const LoopSoundPlayer&) = delete;

    void preload(const std::string& name);
    // Stops the sound first if it is on.
    void unload(const std::string& name);
    // Does nothing while the name is already playing or paused.
    void play(const std::string& name);
    void stop(const std::string& name);
    void stopAll();
    void pauseAll();
    void resumeAll();

    bool isPlaying(const std::string& name) const;

private:
    using Entry = std::pair<std::string, unsigned int>;
    std::vector<Entry>::const_iterator find(const std::string& name) const;

    // In start order, so stopAll and friends act in a predictable order.
    std::vector<Entry> m_handles;
};

}  // namespace engine
