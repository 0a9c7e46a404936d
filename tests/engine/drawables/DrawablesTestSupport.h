#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "render/RenderTestSupport.h"
#include "support/EngineStage.h"

namespace engine::test {

// A resource root of pictures written by the test, and the director and texture cache drawing through
// `renderer`. Undoes all of it on destruction.
class PictureStage {
public:
    explicit PictureStage(const std::string& folder) {
        // One folder per process: ctest runs the cases of a binary side by side.
        m_root = std::filesystem::path(::testing::TempDir()) / (folder + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        FileUtils::getInstance()->setResourceRoot(m_root.string());
        FileUtils::getInstance()->setWritablePath((m_root / "writable").string());
        FileUtils::getInstance()->purgeCachedEntries();
    }
    ~PictureStage() {
        vftest::clearEngineStage();
        FileUtils::getInstance()->setResourceRoot("");
        FileUtils::getInstance()->setWritablePath("");
        FileUtils::getInstance()->purgeCachedEntries();
        std::filesystem::remove_all(m_root);
    }

    void useRenderer(Renderer* renderer) {
        Director::getInstance()->setRenderer(renderer);
        TextureCache::getInstance()->setRenderer(renderer);
    }

    // `pixel(x, yFromTop)` gives straight RGBA.
    void write(const std::string& name, int width, int height,
               const std::function<Color4B(int, int)>& pixel) {
        Image image;
        fillImage(image, width, height, false, pixel);
        ASSERT_TRUE(image.saveToFile((m_root / name).string(), false)) << name;
    }
    void write(const std::string& name, int width, int height, Color4B color) {
        write(name, width, height, [&](int, int) { return color; });
    }
    void writeJunk(const std::string& name) { std::ofstream(m_root / name) << "not a picture"; }

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

constexpr Color4B kClear(0, 0, 0, 0);
constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
constexpr Color4B kBlack(0, 0, 0, 255);

// A probe of the screen at pixel column x and row y counted from the bottom (design units, y up).
struct Probe {
    int x;
    int y;
    Color4B expected;
};

inline void expectProbes(const Image& screen, const std::vector<Probe>& probes, int tolerance = 3) {
    for (const Probe& p : probes) {
        const Color4B actual = pixelAt(screen, p.x, screen.getHeight() - 1 - p.y);
        EXPECT_TRUE(closeTo(actual, p.expected, tolerance))
            << "at (" << p.x << ", " << p.y << "): " << describe(actual) << " instead of "
            << describe(p.expected);
    }
}

}  // namespace engine::test
