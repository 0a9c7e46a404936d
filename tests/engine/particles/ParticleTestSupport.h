#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/EngineStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace particles_test {

inline constexpr float kFrame = 1.f / 60.f;
// Stands in for the file list when a folder is absent or empty, so the suite reports a failure.
inline constexpr const char* kMissing = "(folder absent)";

inline std::filesystem::path sharedParticles() {
    return std::filesystem::path(VF_TESTDATA_DIR) / "particles";
}
inline std::filesystem::path packRoot() {
    return std::filesystem::path(VF_RESOURCE_DIR);
}

// Sorted *.plist names in `folder`.
inline std::vector<std::string> plistsIn(const std::filesystem::path& folder) {
    return vftest::sortedFileNames(
        folder, [](const std::filesystem::path& file) { return file.extension() == ".plist"; }, kMissing);
}

inline constexpr auto paramName = vftest::alnumParamName;

// Both folders are part of every build (one committed, one drawn by the build): missing is a fault.
#define VF_FAIL_IF_MISSING(name, folder) \
    if ((name) == particles_test::kMissing) FAIL() << "no particle descriptions in " << (folder)

// Points FileUtils at `root` and leaves the engine's singletons clean afterwards.
class ResourceRoot {
public:
    explicit ResourceRoot(const std::filesystem::path& root) {
        FileUtils()->setResourceRoot(root.string());
        FileUtils()->purgeCachedEntries();
    }
    ~ResourceRoot() {
        vftest::clearEngineStage();
        FileUtils()->setResourceRoot("");
        FileUtils()->purgeCachedEntries();
    }

private:
    static engine::FileUtils* FileUtils() { return engine::FileUtils::getInstance(); }
};

// A fresh folder of its own, removed afterwards.
class TempFolder : public vftest::TempDir {
public:
    explicit TempFolder(const std::string& name) : TempDir("vf_particles_" + name) {}
    const std::filesystem::path& path() const { return root(); }
};

// A plist dictionary from key → value element ("<real>1</real>"); keys mapped to "" are left out.
inline std::string plistText(const std::map<std::string, std::string>& entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries)
        if (!value.empty()) text += "\t<key>" + key + "</key>\n\t" + value + "\n";
    return text + "</dict>\n</plist>\n";
}

// A small valid gravity-mode description showing "spark.png"; `changes` override or remove keys.
inline std::string descriptionWith(const std::map<std::string, std::string>& changes = {}) {
    std::map<std::string, std::string> entries = {
        {"maxParticles", "<real>20</real>"},
        {"particleLifespan", "<real>0.5</real>"},
        {"duration", "<real>-1</real>"},
        {"emitterType", "<real>0</real>"},
        {"speed", "<real>50</real>"},
        {"startParticleSize", "<real>8</real>"},
        {"blendFuncSource", "<real>770</real>"},
        {"blendFuncDestination", "<real>771</real>"},
        {"textureFileName", "<string>spark.png</string>"},
        {"textureImageData", "<string></string>"},
    };
    for (const auto& [key, value] : changes)
        entries[key] = value;
    return plistText(entries);
}

// The description's raw number, read with the plist parser alone rather than the particle loader.
inline double rawNumber(const std::filesystem::path& plist, const std::string& key, double fallback) {
    engine::PlistValue root;
    double value = fallback;
    if (engine::loadPlistFile(plist.string(), root))
        if (const engine::PlistValue* v = root.find(key)) v->getNumber(value);
    return value;
}

// A still, long-lived description for checking geometry and interpolation by hand.
inline engine::ParticleConfig stillConfig(int maxParticles = 1) {
    engine::ParticleConfig c;
    c.maxParticles = maxParticles;
    c.life = 10.f;
    c.startSize = 10.f;
    c.textureFileName = "unused.png";
    return c;
}

// A texture without a backend, released when the test ends.
class DetachedTexture {
public:
    DetachedTexture() : m_texture(engine::Texture2D::createDetached(8, 8, true)) {}
    ~DetachedTexture() { m_texture->release(); }
    engine::Texture2D* get() const { return m_texture; }

private:
    engine::Texture2D* m_texture;
};

using LogLines = vftest::LogCapture;

// Writes a `size` × `size` opaque white PNG.
inline void writePicture(const std::filesystem::path& path, int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    engine::Image image;
    image.initWithRawData(rgba.data(), size, size, false);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image.saveToFile(path.string(), false)) << path;
}

inline void step(engine::ParticleSystem* system, int frames) {
    for (int i = 0; i < frames; ++i)
        system->update(kFrame);
}

// Frames until `seconds` have passed, forgiving float rounding of the duration and of the step.
inline int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-3));
}

}  // namespace particles_test
