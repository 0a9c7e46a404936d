#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/io/FileLimits.h"
#include "engine/io/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

struct SettingsDiskOutcome {
    bool backupKept = false;  // the backup found before the flush is the backup after it
};

inline std::string textOf(const std::filesystem::path& path) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, code))) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The settings folder as a crash, a disk or someone else may leave it. The first byte picks what
// stands at "settings.xml" (the bytes before the first 0xff, as a file or made sparse beyond the cap;
// a folder; a link to itself; a dangling link; a FIFO), the second what stands at ".tmp" (nothing, a
// link to a file outside, a folder); the bytes after the first 0xff are the backup. The game reads,
// writes one value and flushes. Promises: the flush succeeds and its value comes back; nothing outside
// the folder changes; the main file ends a regular file; and the backup is replaced only by a main
// file that was a regular file within the cap, or moved aside whole when it is no settings file.
inline SettingsDiskOutcome readSettingsFromDisk(const uint8_t* data, size_t size) {
    SettingsDiskOutcome outcome;
    if (size < 2) return outcome;
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t split = rest.find('\xff');
    const std::string mainText = rest.substr(0, split);
    const bool hasBackup = split != std::string::npos;
    const std::string backupText = hasBackup ? rest.substr(split + 1) : "";

    const std::filesystem::path folder = scratchFolder() / "disk";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "settings", ignored);
    const std::filesystem::path main = folder / "settings" / "settings.xml";
    const std::filesystem::path outside = folder / "outside.txt";
    const std::string outsideText = "not the settings";
    writeFile(outside, reinterpret_cast<const uint8_t*>(outsideText.data()), outsideText.size());
    if (hasBackup)
        writeFile(main.string() + ".bak", reinterpret_cast<const uint8_t*>(backupText.data()),
                  backupText.size());

    const int mainKind = data[0] % 6;
    bool mainReadable = false;
    switch (mainKind) {
        case 0:
        case 1:
            writeFile(main, reinterpret_cast<const uint8_t*>(mainText.data()), mainText.size());
            if (mainKind == 1) std::filesystem::resize_file(main, engine::FileLimits::kSettings + 1, ignored);
            mainReadable = mainKind == 0;
            break;
        case 2:
            std::filesystem::create_directory(main, ignored);
            break;
        case 3:
            std::filesystem::create_symlink("settings.xml", main, ignored);
            break;
        case 4:
            std::filesystem::create_symlink(folder / "nowhere", main, ignored);
            break;
        default:
            if (::mkfifo(main.c_str(), 0644) != 0) broken("cannot make a FIFO");
    }
    const int tempKind = data[1] % 3;
    if (tempKind == 1) std::filesystem::create_symlink(outside, main.string() + ".tmp", ignored);
    if (tempKind == 2) std::filesystem::create_directory(main.string() + ".tmp", ignored);

    {
        engine::KeyValueStore store;
        store.setFilePath(main.string());
        (void)store.getIntegerForKey("DogLifeCount", -1);
        store.setIntegerForKey("fuzz.int", 7);
        if (!store.flush()) broken("a flush into a writable folder failed");
    }
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(main, ignored)))
        broken("the main file is not a regular file after a flush");
    if (textOf(outside) != outsideText) broken("a file outside the settings folder changed");
    const std::string backupAfter = textOf(main.string() + ".bak");
    outcome.backupKept = hasBackup && backupAfter == backupText;
    // A backup that is no settings file is moved aside whole, like a corrupt main file.
    const bool backupAside = textOf(main.string() + ".bak.corrupt") == backupText;
    if (hasBackup && !outcome.backupKept && !backupAside && !(mainReadable && backupAfter == mainText))
        broken("the backup was replaced by something other than a main file that could be read");

    engine::KeyValueStore again;
    again.setFilePath(main.string());
    if (again.getIntegerForKey("fuzz.int") != 7) broken("the flushed value did not come back");
    return outcome;
}

}  // namespace vf::fuzz
