#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleConfig.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// A particle effect: emits particles at its node's origin (spread by the position variance) for its
// duration, moves and ages them, and draws them all in one batch with its texture and blend. Particles
// live in the node's space, so they follow the node when it moves. The pool holds the description's
// maximum and is allocated up front; nothing is allocated while it runs. Randomness comes from
// lrand48, so runs seeded alike look alike.
class ParticleSystem : public Node {
public:
    // Loads a particle-designer plist found through FileUtils. Null, with the line
    // "ParticleSystem: cannot load '<name>': <reason>", when the file or its texture is missing or broken.
    static ParticleSystem* create(const std::string& plistName);
    // An effect described in code. Null, with a log line, when the texture is null or the description
    // has no particles.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);
    ~ParticleSystem() override;
    const char* getClassName() const override { return "ParticleSystem"; }

    // --- emission ---
    // No new particles; the live ones age out.
    void stopSystem();
    // Clears the particles and emits again from the start of the duration.
    void resetSystem();
    // True while emitting.
    bool isActive() const { return m_active; }
    int getParticleCount() const { return m_count; }
    // When on, the system leaves its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    // Seconds of emission; negative emits for ever.
    void setDuration(float seconds) { m_config.duration = seconds; }
    float getDuration() const { return m_config.duration; }
    // Particles per second; infinity refills the pool every frame. Negative or NaN means none.
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return m_emissionRate; }
    // Resizes the pool (the one place that allocates), clamped to 1..kMaxParticlesLimit with a log line.
    void setTotalParticles(int count);
    int getTotalParticles() const { return m_config.maxParticles; }

    // --- how new particles are born ---
    void setPosVar(const Vec2& spread) { m_config.posVar = spread; }
    const Vec2& getPosVar() const { return m_config.posVar; }
    void setStartColor(const Color4F& color) { m_config.startColor = color; }
    const Color4F& getStartColor() const { return m_config.startColor; }
    void setStartColorVar(const Color4F& spread) { m_config.startColorVar = spread; }
    const Color4F& getStartColorVar() const { return m_config.startColorVar; }
    void setEndColor(const Color4F& color) { m_config.endColor = color; }
    const Color4F& getEndColor() const { return m_config.endColor; }
    void setEndColorVar(const Color4F& spread) { m_config.endColorVar = spread; }
    const Color4F& getEndColorVar() const { return m_config.endColorVar; }
    const ParticleConfig& getConfig() const { return m_config; }

    // --- drawing ---
    Texture2D* getTexture() const { return m_texture; }
    // As described; textures are premultiplied, so a source factor of GL_SRC_ALPHA draws as GL_ONE.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_config.blend; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 pos;
        Vec2 origin;  // radius mode: the centre it circles
        Color4F color;
        Color4F deltaColor;
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // radius mode, angles in radians
        float angle = 0.f;
        float angleSpeed = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);
    void emit(float dt);
    void spawn(Particle& p);
    void age(Particle& p, float dt);
    void fillQuad(const Particle& p, const AffineTransform& nodeToWorld, uint8_t opacity, Quad& q) const;

    ParticleConfig m_config;
    Texture2D* m_texture = nullptr;
    BlendFunc m_drawBlend;
    float m_emissionRate = 0.f;
    double m_emitDebt = 0.0;  // particles owed to the rate, carried between frames
    double m_elapsed = 0.0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    int m_count = 0;
    std::vector<Particle> m_particles;
    std::vector<Quad> m_quads;
};

}  // namespace engine
