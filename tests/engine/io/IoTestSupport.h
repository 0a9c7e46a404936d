#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace io_test {

inline std::filesystem::path testDataDir(const std::string& folder) {
    return std::filesystem::path(VF_TESTDATA_DIR) / folder;
}

// The third-party files live in the repository; a missing folder is a broken checkout, so it fails.
#define VF_REQUIRE_TESTDATA(folder)                                                                       \
    do {                                                                                                  \
        if (!std::filesystem::is_directory(io_test::testDataDir(folder)))                                 \
            FAIL() << "test data folder " << io_test::testDataDir(folder) << " is missing or unreadable"; \
    } while (0)

// Stands in for the file list when the folder is absent or empty, so the suite reports a failure.
inline constexpr const char* kMissing = "(test data absent)";

// Sorted names in a test data folder that `keep` accepts.
template <class Predicate>
std::vector<std::string> listTestFiles(const std::string& folder, Predicate keep) {
    return vftest::sortedFileNames(
        testDataDir(folder),
        [&](const std::filesystem::path& file) { return keep(file.filename().string()); }, kMissing);
}

// Parameter names for gtest: letters and digits only.
inline constexpr auto paramName = vftest::alnumParamName;

inline std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    return vftest::readBytes(path);
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    vftest::writeBytes(path, bytes);
}

using vftest::LogCapture;

// A fresh folder under the system temp folder, removed with everything in it.
class ScratchDir : public vftest::TempDir {
public:
    ScratchDir() : TempDir("vf-io") {}

    std::filesystem::path path(const std::string& name) const { return root() / name; }
};

// Straight RGBA pixels with every channel varying, alpha included.
inline std::vector<uint8_t> makePattern(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
            p[3] = static_cast<uint8_t>((x * 31 + y * 17) & 0xFF);
        }
    return pixels;
}

// Largest per-channel difference over the colour channels (alpha excluded).
inline int maxColourDifference(const engine::Image& a, const engine::Image& b) {
    int worst = 0;
    for (size_t i = 0; i < a.getDataLength() && i < b.getDataLength(); ++i) {
        if (i % 4 == 3) continue;
        worst = std::max(worst, std::abs(int(a.getData()[i]) - int(b.getData()[i])));
    }
    return worst;
}

// Damaged copies of a good file must fail or decode consistently, never crash (run under ASan).
inline void expectSurvivesMutations(const std::vector<uint8_t>& bytes, int rounds = 300) {
    ASSERT_FALSE(bytes.empty());
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    LogCapture quiet;
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> damaged = bytes;
        for (int flips = 1 + int(next() % 4); flips > 0; --flips)
            damaged[next() % damaged.size()] = static_cast<uint8_t>(next() >> 24);
        damaged.resize(damaged.size() - next() % 2 * (next() % damaged.size()));
        engine::Image image;
        if (image.initWithImageData(damaged.data(), damaged.size())) {
            ASSERT_EQ(image.getDataLength(), size_t(image.getWidth()) * size_t(image.getHeight()) * 4);
        }
    }
}

// Mean per-channel difference over the colour channels (alpha excluded).
inline double meanColourDifference(const engine::Image& a, const engine::Image& b) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < a.getDataLength() && i < b.getDataLength(); ++i) {
        if (i % 4 == 3) continue;
        sum += std::abs(int(a.getData()[i]) - int(b.getData()[i]));
        ++count;
    }
    return count ? sum / double(count) : 0.0;
}

// Gentle gradients with straight alpha, the kind of content JPEG keeps well.
inline std::vector<uint8_t> makeSmooth(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = 128;
            p[3] = static_cast<uint8_t>(64 + x * 191 / (width > 1 ? width - 1 : 1));
        }
    return pixels;
}

}  // namespace io_test
