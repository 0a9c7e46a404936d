/*
 * Loads a particle effect description from a property list into a ParticleConfig and rejects or
 * clamps values it cannot accept. load() resolves the name, reads the bytes, parses them, then
 * hands the root to readDescription(), which pulls the keys through a KeyReader. The reader shares
 * the caller's error string and keeps one failure flag, so the many reads run unchecked and are
 * judged once at the end. Values go straight into the config, so after a failed load it may hold
 * part of the file.
 */
#include "engine/nodes/ParticleConfig.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/base/Log.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/PlistValue.h"

namespace engine {
namespace {

// Far beyond any real effect, and small enough that motion maths stays finite for minutes.
constexpr double kMaxMagnitude = 1e7;

// Reads numbered keys, remembering the first fault; missing keys keep their defaults.
class KeyReader {
public:
    KeyReader(const PlistValue& root, std::string& error) : m_root(root), m_error(error) {}

    bool ok() const { return m_ok; }
    bool has(const char* key) const { return m_root.find(key) != nullptr; }

    // A missing key is not a fault, but a value of the wrong type, a non-finite one or one beyond
    // the limit is. Once a fault is recorded, later calls return their fallback without looking at
    // the value.
    double number(const char* key, double fallback, double limit = kMaxMagnitude) {
        const PlistValue* value = m_root.find(key);
        if (!value || !m_ok) return fallback;
        double d = 0.0;
        if (!value->getNumber(d) || !std::isfinite(d)) return fail(key, "is not a number", fallback);
        if (std::fabs(d) > limit) return fail(key, "is out of range", fallback);
        return d;
    }
    // The field's present value is the fallback, so a missing key leaves the default in place. The
    // default limit of 1e7 also keeps the cast within float range.
    void read(const char* key, float& out) { out = static_cast<float>(number(key, out)); }
    void read(const char* prefix, Color4F& out) {
        // The prefix is joined to each channel name: "startColor" reads "startColorRed",
        // "startColorGreen" and so on, and each channel can be missing on its own.
        const std::string p(prefix);
        out.r = static_cast<float>(number((p + "Red").c_str(), out.r));
        out.g = static_cast<float>(number((p + "Green").c_str(), out.g));
        out.b = static_cast<float>(number((p + "Blue").c_str(), out.b));
        out.a = static_cast<float>(number((p + "Alpha").c_str(), out.a));
    }
    // A GL enum: a whole number that fits the factor type.
    void readBlendFactor(const char* key, uint32_t& out) {
        // The limit applies to the absolute value, so -1 passes number() and must be caught by the
        // sign test below, before the unsigned cast.
        const double d = number(key, out, 0xffff);
        if (d < 0.0 || d != std::floor(d)) {
            fail(key, "is not a GL blend factor", 0.0);
            return;
        }
        out = static_cast<uint32_t>(d);
    }
    const std::string& text(const char* key) {
        // Static because the function returns a reference, which must outlive the call.
        static const std::string empty;
        const PlistValue* value = m_root.find(key);
        return value ? value->asString() : empty;
    }

private:
    double fail(const char* key, const char* what, double fallback) {
        // Only the first fault writes the message, so a later one cannot hide it.
        if (m_ok) m_error = std::string("'") + key + "' " + what;
        m_ok = false;
        return fallback;
    }

    const PlistValue& m_root;
    std::string& m_error;
    bool m_ok = true;
};

bool readDescription(ParticleConfig& c, const PlistValue& root, const std::string& name, std::string& error) {
    if (!root.isDict()) {
        error = "the root is not a dictionary";
        return false;
    }
    KeyReader k(root, error);
    // Checked apart because number() would quietly give 0 for a missing key, and the error would
    // then complain about the value instead.
    if (!k.has("maxParticles")) {
        error = "'maxParticles' is missing";
        return false;
    }
    // The wide limit lets a count such as 2e7 through to the clamp below instead of failing as out
    // of range.
    const double max = k.number("maxParticles", 0.0, std::numeric_limits<double>::max());
    const double mode = k.number("emitterType", 0.0);
    c.duration = static_cast<float>(k.number("duration", c.duration));
    k.read("particleLifespan", c.life);
    k.read("particleLifespanVariance", c.lifeVar);
    k.read("angle", c.angle);
    k.read("angleVariance", c.angleVar);
    k.read("startParticleSize", c.startSize);
    k.read("startParticleSizeVariance", c.startSizeVar);
    k.read("finishParticleSize", c.endSize);
    k.read("finishParticleSizeVariance", c.endSizeVar);
    k.read("rotationStart", c.startSpin);
    k.read("rotationStartVariance", c.startSpinVar);
    k.read("rotationEnd", c.endSpin);
    k.read("rotationEndVariance", c.endSpinVar);
    k.read("startColor", c.startColor);
    k.read("startColorVariance", c.startColorVar);
    k.read("finishColor", c.endColor);
    k.read("finishColorVariance", c.endColorVar);
    k.read("sourcePositionVariancex", c.posVar.x);
    k.read("sourcePositionVariancey", c.posVar.y);
    k.read("gravityx", c.gravity.x);
    k.read("gravityy", c.gravity.y);
    k.read("speed", c.speed);
    k.read("speedVariance", c.speedVar);
    k.read("radialAcceleration", c.radialAccel);
    k.read("radialAccelVariance", c.radialAccelVar);
    k.read("tangentialAcceleration", c.tangentialAccel);
    k.read("tangentialAccelVariance", c.tangentialAccelVar);
    k.read("maxRadius", c.startRadius);
    k.read("maxRadiusVariance", c.startRadiusVar);
    k.read("minRadius", c.endRadius);
    k.read("minRadiusVariance", c.endRadiusVar);
    k.read("rotatePerSecond", c.rotatePerSecond);
    k.read("rotatePerSecondVariance", c.rotatePerSecondVar);
    k.readBlendFactor("blendFuncSource", c.blend.src);
    k.readBlendFactor("blendFuncDestination", c.blend.dst);
    // Only exactly -1 turns this on; a missing key reads as 1 and leaves it off.
    c.flipTextureY = k.number("yCoordFlipped", 1.0) == -1.0;
    c.textureFileName = k.text("textureFileName");
    c.textureImageData = k.text("textureImageData");
    // Must come before the checks below, which would otherwise judge fallback values and overwrite
    // the reader's message.
    if (!k.ok()) return false;

    if (mode != 0.0 && mode != 1.0) {
        error = "'emitterType' must be 0 (gravity) or 1 (radius)";
        return false;
    }
    c.mode = mode == 1.0 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    if (max < 1.0) {
        error = "'maxParticles' must be at least 1";
        return false;
    }
    if (max > ParticleConfig::kMaxParticlesLimit) {
        logWarning("ParticleSystem: '%s': maxParticles %g clamped to %d", name.c_str(), max,
                   ParticleConfig::kMaxParticlesLimit);
        c.maxParticles = ParticleConfig::kMaxParticlesLimit;
    } else {
        // The range is already checked, so the cast cannot overflow; a fraction is dropped, 1.9
        // giving 1.
        c.maxParticles = static_cast<int>(max);
    }
    if (c.life < 0.f) {
        logWarning("ParticleSystem: '%s': negative particleLifespan %g clamped to 0", name.c_str(), c.life);
        c.life = 0.f;
    }
    if (c.textureFileName.empty() && c.textureImageData.empty()) {
        error = "no texture named or embedded";
        return false;
    }
    return true;
}

}  // namespace

float ParticleConfig::impliedEmissionRate() const {
    // 100 particles living 2 give a rate of 50. A zero life, which a clamped negative one becomes,
    // gives infinity instead of a division by zero.
    return life > 0.f ? static_cast<float>(maxParticles) / life : std::numeric_limits<float>::infinity();
}

bool ParticleConfig::load(const std::string& name, std::string& error) {
    FileUtils* files = FileUtils::getInstance();
    // An empty name skips the lookup and is reported as not found.
    const std::string fullPath = name.empty() ? std::string() : files->fullPathForFilename(name);
    if (fullPath.empty()) {
        error = "file not found";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!files->getFileData(fullPath, bytes, FileLimits::kParticle)) {
        error = "file cannot be read";
        return false;
    }
    PlistValue root;
    std::string parseError;
    if (!parsePlist(std::string(bytes.begin(), bytes.end()), root, parseError)) {
        error = parseError;
        return false;
    }
    if (!readDescription(*this, root, name, error)) return false;
    // Set only on success, from the resolved path and not the name passed in: "fx/fire.plist"
    // gives "fx".
    folder = std::filesystem::path(fullPath).parent_path().string();
    return true;
}

}  // namespace engine
