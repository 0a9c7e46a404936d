#pragma once

#include <string>

// The host's looping-sound player. Each host links its own implementation: the desktop services
// play through the engine, the Android build calls the host's Java player.
class LoopSound {
public:
    static void preloadLoopSound(const std::string& file);
    static void unloadLoopSound(const std::string& file);
    static void playLoopSound(const std::string& file, bool loop);
    static void stopLoopSound(const std::string& file);
};
