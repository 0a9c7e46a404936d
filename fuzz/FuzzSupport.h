#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

// Shared by the fuzz targets and the regression tests, so both drive the very same code.
namespace vf::fuzz {

// Thousands of inputs a second would otherwise each log a line or more.
inline void silenceLogs() {
    engine::setLogSink([](engine::LogLevel, const char*, const std::string&) {});
}

// The code under test broke a promise its header makes: crash, so the fuzzer keeps the input.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

// A folder of this process's own for the files an input is written to; removed at exit. Never
// destroyed, so the exit handler can still name it.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path* const folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vf-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) broken("no scratch folder");
        auto* made = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

inline void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) broken("cannot write the input to the scratch folder");
}

}  // namespace vf::fuzz
