#include "Shell/LoopSound.h"

#include "engine/audio/LoopSoundPlayer.h"

// On the desktop the engine's loop player stands in for the Android host's.

void LoopSound::preloadLoopSound(const std::string& file) {
    engine::LoopSoundPlayer::getInstance()->preload(file);
}

void LoopSound::unloadLoopSound(const std::string& file) {
    engine::LoopSoundPlayer::getInstance()->unload(file);
}

// The engine's player always loops, and the game only ever asks for loops.
void LoopSound::playLoopSound(const std::string& file, bool) {
    engine::LoopSoundPlayer::getInstance()->play(file);
}

void LoopSound::stopLoopSound(const std::string& file) {
    engine::LoopSoundPlayer::getInstance()->stop(file);
}
