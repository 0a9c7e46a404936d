#pragma once

#include <filesystem>
#include <string>

namespace engine {
class RecordingAudioBackend;
}

namespace vftest {

// A throwaway world for one game test: a resource root of its own (the test adds the files it
// needs), a settings file of its own and the recording audio backend. Everything it replaced comes
// back when it goes.
class GameTestEnvironment {
public:
    GameTestEnvironment();
    ~GameTestEnvironment();
    GameTestEnvironment(const GameTestEnvironment&) = delete;
    GameTestEnvironment& operator=(const GameTestEnvironment&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    engine::RecordingAudioBackend& audio() const { return *m_audio; }

    // An empty file under the root (enough for the recording backend).
    void addFile(const std::string& name);
    // A small real PNG under the root, so sprites of that name load.
    void addPicture(const std::string& name);
    // Every file of the game's sound table.
    void addSoundFiles();
    // Leaves SoundUtil as a fresh launch with the switch on would: no music, no loops, no calls.
    void settleSound();

private:
    std::filesystem::path m_root;
    std::string m_previousRoot;
    engine::RecordingAudioBackend* m_audio = nullptr;
};

}  // namespace vftest
