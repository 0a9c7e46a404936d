#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// A particle effect as described by a particle-designer plist: how many particles, how they are born,
// move and age, and which picture they show. Angles in degrees (counter-clockwise from +x for the
// direction of travel, clockwise for a particle's spin); sizes and distances in design units; times in
// seconds; colours 0..1. Each "...Var" is a symmetric spread: a value is drawn from base ± var.
struct ParticleConfig {
    enum class Mode { Gravity, Radius };

    static constexpr float kDurationInfinity = -1.f;
    static constexpr float kSameAsStart = -1.f;  // an end size of -1 keeps the start size
    // One system is one draw call; the renderer batches at most this many quads into one.
    static constexpr int kMaxParticlesLimit = 16383;

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = kDurationInfinity;  // any negative value emits for ever
    float life = 1.f;
    float lifeVar = 0.f;
    float angle = 0.f;
    float angleVar = 0.f;

    float startSize = 16.f;
    float startSizeVar = 0.f;
    float endSize = kSameAsStart;
    float endSizeVar = 0.f;
    float startSpin = 0.f;
    float startSpinVar = 0.f;
    float endSpin = 0.f;
    float endSpinVar = 0.f;

    Color4F startColor;
    Color4F startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor;
    Color4F endColorVar{0.f, 0.f, 0.f, 0.f};

    // Birth positions spread around the node's origin; the file's source position is not used.
    Vec2 posVar;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.f;
    float speedVar = 0.f;
    float radialAccel = 0.f;
    float radialAccelVar = 0.f;
    float tangentialAccel = 0.f;
    float tangentialAccelVar = 0.f;

    // Radius mode: particles circle their birth point, the radius going from start to end.
    float startRadius = 0.f;
    float startRadiusVar = 0.f;
    float endRadius = 0.f;
    float endRadiusVar = 0.f;
    float rotatePerSecond = 0.f;
    float rotatePerSecondVar = 0.f;

    BlendFunc blend = BlendFunc::alphaPremultiplied();
    // -1 in the file means the picture is stored upside down.
    bool flipTextureY = false;

    std::string textureFileName;
    std::string textureImageData;  // base64 text; used instead of the file when not empty
    std::string folder;            // the plist's folder, where its texture is looked for first

    // Particles per second implied by the description: the pool refills once per lifespan. A lifespan
    // of 0 means the pool is refilled every frame (infinity).
    float impliedEmissionRate() const;

    // Reads the plist found through FileUtils under `name`. Absurd counts and lifespans are clamped
    // with a log line; on failure `error` says why and this is left partly filled.
    bool load(const std::string& name, std::string& error);
};

}  // namespace engine
