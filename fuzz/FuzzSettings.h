#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

struct SettingsOutcome {
    int keysRead = 0;  // how many of the asked keys the file held
};

// The game's own keys, a plain string key and the keys written back below.
inline constexpr const char* kSettingsKeys[] = {
    "sound",       "DogLifeCount", "DogWaitTime", "CurrentWaitPercent",
    "isFirstPlay", "name",         "fuzz.int",    "fuzz.text"};

inline bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads a settings file holding the bytes, writes two values back and reads the file again: the
// values written and every value read before must come back unchanged.
inline SettingsOutcome readSettings(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = scratchFolder() / "settings";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!std::filesystem::create_directory(folder, ignored)) broken("cannot make the settings folder");
    const std::filesystem::path path = folder / "settings.xml";
    writeFile(path, data, size);

    struct Seen {
        bool present;
        std::string text;
        double number;
    };
    constexpr size_t kKeys = std::size(kSettingsKeys);
    Seen seen[kKeys];
    SettingsOutcome outcome;
    engine::KeyValueStore store;
    store.setFilePath(path.string());
    for (size_t i = 0; i < kKeys; ++i) {
        const std::string key = kSettingsKeys[i];
        (void)store.getBoolForKey(key, true);
        (void)store.getIntegerForKey(key, -1);
        (void)store.getFloatForKey(key, -1.f);
        seen[i] = {store.hasKey(key), store.getStringForKey(key, "-"), store.getDoubleForKey(key, NAN)};
        outcome.keysRead += seen[i].present;
    }

    const std::string text = "Finch & <co> \"é\"\r\n";
    store.setIntegerForKey("fuzz.int", -7);
    store.setStringForKey("fuzz.text", text);
    if (!store.flush()) broken("a flush into a writable folder failed");

    engine::KeyValueStore again;
    again.setFilePath(path.string());
    if (again.getIntegerForKey("fuzz.int") != -7 || again.getStringForKey("fuzz.text") != text)
        broken("a value written after a strange read did not come back");
    for (size_t i = 0; i + 2 < kKeys; ++i) {
        const std::string key = kSettingsKeys[i];
        if (again.hasKey(key) != seen[i].present || again.getStringForKey(key, "-") != seen[i].text ||
            !sameNumber(again.getDoubleForKey(key, NAN), seen[i].number))
            broken("a value read from the file changed on its way through flush()");
    }
    return outcome;
}

}  // namespace vf::fuzz
