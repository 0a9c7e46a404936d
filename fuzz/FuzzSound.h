#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

struct SoundOutcome {
    bool reachedDecoder = false;  // an effect's path reached the backend
};

// The sound path up to the decoder's input. The input's first line is the name the game asks for;
// the next byte picks the size of "Sounds/fx.wav" (its bytes are the rest, made sparse up to the
// cap, one byte over it or a gigabyte). A file outside the pack waits at "../outside.wav". Only
// regular files inside the pack (or named absolutely, as code may) and at most the effect cap may
// reach a decoder as effects; music streams and has no cap.
inline SoundOutcome loadSound(const uint8_t* data, size_t size) {
    SoundOutcome outcome;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string name = input.substr(0, newline);
    const uint8_t sizeChoice = newline != std::string::npos && newline + 1 < size ? data[newline + 1] % 4 : 0;
    const std::string body =
        newline != std::string::npos && newline + 2 <= size ? input.substr(newline + 2) : "";
    if (name.find('\0') != std::string::npos) return outcome;

    const std::filesystem::path folder = scratchFolder() / "sound";
    const std::filesystem::path pack = folder / "pack";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(pack / "Sounds", ignored);
    const std::filesystem::path file = pack / "Sounds" / "fx.wav";
    writeFile(file, reinterpret_cast<const uint8_t*>(body.data()), body.size());
    writeFile(folder / "outside.wav", data, size);
    const uintmax_t sizes[] = {body.size(), engine::FileLimits::kSoundEffect,
                               engine::FileLimits::kSoundEffect + 1, uintmax_t{1} << 30};
    if (sizes[sizeChoice] > body.size()) std::filesystem::resize_file(file, sizes[sizeChoice], ignored);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(pack.string());
    files->purgeCachedEntries();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    auto owned = std::make_unique<engine::RecordingAudioBackend>();
    engine::RecordingAudioBackend* backend = owned.get();
    audio->setBackend(std::move(owned));

    audio->preloadEffect(name);
    const unsigned int handle = audio->playEffect(name, true);
    audio->playBackgroundMusic(name, false);
    const size_t effectCalls = backend->count("preloadEffect") + backend->count("playEffect");
    if ((handle != 0) != (backend->count("playEffect") != 0))
        broken("an effect played without reaching the backend, or the other way");
    outcome.reachedDecoder = effectCalls != 0;
    if (outcome.reachedDecoder) {
        // What the engine hands a backend is the name's full path.
        const std::string path = files->fullPathForFilename(name);
        if ((name.empty() || name.front() != '/') &&
            path.compare(0, pack.string().size() + 1, pack.string() + "/") != 0)
            broken("a relative name reached a file outside the pack");
        std::error_code code;
        if (!std::filesystem::is_regular_file(path, code))
            broken("an effect that is no regular file reached the decoder");
        if (std::filesystem::file_size(path, code) > engine::FileLimits::kSoundEffect)
            broken("an effect over the cap reached the decoder");
    }
    audio->end();
    files->setResourceRoot("");
    files->purgeCachedEntries();
    return outcome;
}

}  // namespace vf::fuzz
