/*
 * Simulates a particle effect on the CPU and draws it as one batch of quads. The live particles
 * fill slots 0 to m_count - 1 of a fixed pool, and a quad buffer of the same size is indexed
 * alike. Each update() ages the live ones, removes the dead and then emits new ones; draw() turns
 * what is left into world-space quads. m_config holds the working settings and is read again at
 * each birth, so a changed start or end colour touches only particles born later.
 */
#include "engine/nodes/ParticleSystem.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/nodes/ParticleTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

// The game's convention for fractions: r × 2^-31.
float random01() {
    // lrand48 yields 0 to 2^31 - 1, so 1073741824 gives 0.5. The largest values round to 1 in a
    // float, so both ends of 0..1 can occur.
    return static_cast<float>(lrand48() / 2147483648.0);
}
float randomMinus1To1() {
    return random01() * 2.f - 1.f;
}
// Base 10 with var 2 gives 8 to 12. One random number is used up even when var is 0, so a zero
// spread does not shift the sequence for what follows.
float spread(float base, float var) {
    return base + var * randomMinus1To1();
}

float clamp01(float v) {
    return v >= 0.f ? (v <= 1.f ? v : 1.f) : 0.f;
}  // NaN gives 0

// Braces evaluate their items from left to right, so the draws go red, green, blue, alpha on every
// compiler.
Color4F spreadColor(const Color4F& base, const Color4F& var) {
    return {clamp01(spread(base.r, var.r)), clamp01(spread(base.g, var.g)), clamp01(spread(base.b, var.b)),
            clamp01(spread(base.a, var.a))};
}

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the cast within a
// byte.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.f + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistName) {
    ParticleConfig config;
    std::string error;
    Texture2D* texture = nullptr;
    // Both steps report through `error`, so the null test below covers a bad plist and a bad
    // texture alike.
    if (config.load(plistName, error)) texture = detail::loadParticleTexture(config, error);
    if (!texture) {
        logError("ParticleSystem: cannot load '%s': %s", plistName.c_str(), error.c_str());
        return nullptr;
    }
    ParticleSystem* system = createWithConfig(config, texture);
    // Drops the reference held here; the system took its own in initWithConfig().
    texture->release();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config, texture)) {
        // Deleted directly, because the object has not been handed to autorelease yet.
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    safeRelease(m_texture);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    if (!texture) {
        logError("ParticleSystem: cannot be made without a texture");
        return false;
    }
    // Refused here, since setTotalParticles() would quietly raise the count to 1.
    if (config.maxParticles < 1) {
        logError("ParticleSystem: cannot be made with %d particles", config.maxParticles);
        return false;
    }
    if (!Node::init()) return false;
    m_config = config;
    assignRetained(m_texture, texture);
    // Must follow the texture assignment: the blend used for drawing depends on whether the
    // texture is premultiplied.
    setBlendFunc(config.blend);
    setTotalParticles(config.maxParticles);
    // Set once from the description; a later setTotalParticles() leaves the rate as it is.
    m_emissionRate = config.impliedEmissionRate();
    scheduleUpdate();
    return true;
}

void ParticleSystem::setEmissionRate(float perSecond) {
    m_emissionRate = perSecond > 0.f ? perSecond : 0.f;
}

void ParticleSystem::setTotalParticles(int count) {
    if (count < 1 || count > ParticleConfig::kMaxParticlesLimit) {
        const int clamped = count < 1 ? 1 : ParticleConfig::kMaxParticlesLimit;
        logWarning("ParticleSystem: %d particles clamped to %d", count, clamped);
        count = clamped;
    }
    m_config.maxParticles = count;
    // Growing or shrinking keeps the particles in the lower slots. Shrinking from 100 live ones to
    // 40 keeps slots 0 to 39, and the count below must follow so that no index passes the end.
    m_particles.resize(static_cast<size_t>(count));
    m_quads.resize(static_cast<size_t>(count));
    if (m_count > count) m_count = count;
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    // Kept apart from the blend used for drawing, so getBlendFunc() returns what was set even when
    // the source factor is swapped below.
    m_config.blend = blend;
    m_drawBlend = blend;
    // Texels and vertex colours are premultiplied already; weighting by alpha again would darken them.
    if (m_texture && m_texture->hasPremultipliedAlpha() && blend.src == BlendFunc::kSrcAlpha)
        m_drawBlend.src = BlendFunc::kOne;
}

// Leaves m_elapsed alone; resetSystem() is what starts the duration again.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitDebt = 0.0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0;
    m_emitDebt = 0.0;
    // Emptying the pool is only a matter of the count: the slots keep their old contents until
    // spawn() overwrites them.
    m_count = 0;
}

void ParticleSystem::update(float dt) {
    // Age first, so a particle born this frame is shown once at its birth state.
    for (int i = 0; i < m_count;) {
        Particle& p = m_particles[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            age(p, dt);
            ++i;
        } else {
            // The last live particle fills the gap, and `i` stays put so that it is aged in this
            // same pass. With 5 alive and slot 1 dying, slot 4 moves to slot 1 and 4 remain. Order
            // within the pool is therefore not kept.
            p = m_particles[static_cast<size_t>(--m_count)];
        }
    }
    if (m_active) {
        // Emission comes before the duration test, so a duration of 0 still emits for one update.
        emit(dt);
        m_elapsed += dt;
        if (m_config.duration >= 0.f && m_elapsed >= m_config.duration) stopSystem();
    }
    // Leaving the parent may destroy this node, so nothing may follow it.
    if (m_autoRemoveOnFinish && !m_active && m_count == 0 && m_parent) removeFromParent();
}

void ParticleSystem::emit(float dt) {
    // Equal to the size of m_particles, because setTotalParticles() sets both; the indexing below
    // relies on it.
    const int total = m_config.maxParticles;
    // Handled apart because an infinite debt would never be paid off by subtracting 1.
    if (std::isinf(m_emissionRate)) {
        while (m_count < total)
            spawn(m_particles[static_cast<size_t>(m_count++)]);
        return;
    }
    // Fractions carry over: at 25 per second and a dt of 0.02 the debt grows by 0.5, so one
    // particle is born every second update.
    if (m_count < total) m_emitDebt += static_cast<double>(m_emissionRate) * dt;
    while (m_count < total && m_emitDebt >= 1.0) {
        spawn(m_particles[static_cast<size_t>(m_count++)]);
        m_emitDebt -= 1.0;
    }
    // A full pool does not build up a burst for later.
    if (m_count == total && m_emitDebt > 1.0) m_emitDebt = 1.0;
}

// The slot may hold a dead particle, so each field the current mode uses has to be set again. The
// delta fields are changes per second: size 16 shrinking to 0 over 2 seconds gives -8.
void ParticleSystem::spawn(Particle& p) {
    const ParticleConfig& c = m_config;
    // A spread wider than the base can go below zero. Such a particle gets 0, is drawn after this
    // update and is removed by the next one.
    p.timeToLive = std::fmax(0.f, spread(c.life, c.lifeVar));
    // A particle that dies on its next frame still moves through its whole change.
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    // One draw after the other: a call's arguments may be evaluated in either order.
    const float x = spread(0.f, c.posVar.x);
    p.pos = Vec2(x, spread(0.f, c.posVar.y));
    p.origin = p.pos;

    p.color = spreadColor(c.startColor, c.startColorVar);
    const Color4F end = spreadColor(c.endColor, c.endColorVar);
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::fmax(0.f, spread(c.startSize, c.startSizeVar));
    // "Same as start" means the size just drawn, not the base, so a varied particle keeps its own
    // size. That branch uses up no random number.
    const float endSize =
        c.endSize == ParticleConfig::kSameAsStart ? p.size : std::fmax(0.f, spread(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) / life;

    p.rotation = spread(c.startSpin, c.startSpinVar);
    p.deltaRotation = (spread(c.endSpin, c.endSpinVar) - p.rotation) / life;

    // The direction of travel in gravity mode, the starting place on the circle in radius mode.
    const float angle = spread(c.angle, c.angleVar) * kRadiansPerDegree;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = spread(c.speed, c.speedVar);
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = spread(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = spread(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        p.angle = angle;
        p.radius = spread(c.startRadius, c.startRadiusVar);
        p.deltaRadius = (spread(c.endRadius, c.endRadiusVar) - p.radius) / life;
        p.angleSpeed = spread(c.rotatePerSecond, c.rotatePerSecondVar) * kRadiansPerDegree;
        // Placed on the circle at once, since the particle is drawn before age() first runs on it.
        p.pos = p.origin + Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
    }
}

void ParticleSystem::age(Particle& p, float dt) {
    if (m_config.mode == ParticleConfig::Mode::Gravity) {
        // Radial acceleration pushes away from the emitter, tangential turns about it.
        const float distance = p.pos.length();
        // At the very centre there is no direction, so both accelerations drop out and nothing is
        // divided by zero.
        const Vec2 radial = distance > 0.f ? p.pos / distance : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
        // Velocity changes before position, so this step already moves with the new velocity.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.angleSpeed * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.origin + Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
    }
    // Colours may drift outside 0..1 here; fillQuad() clamps when it makes bytes.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    // Held at 0, since a negative size would turn the quad inside out.
    p.size = std::fmax(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !m_texture || m_count == 0) return;
    // The quad buffer has as many slots as the pool, so filling it allocates nothing.
    for (int i = 0; i < m_count; ++i)
        fillQuad(m_particles[static_cast<size_t>(i)], nodeToWorld, m_displayedOpacity,
                 m_quads[static_cast<size_t>(i)]);
    renderer->drawQuads(m_quads.data(), static_cast<size_t>(m_count), m_texture, m_drawBlend);
}

void ParticleSystem::fillQuad(const Particle& p, const AffineTransform& nodeToWorld, uint8_t opacity,
                              Quad& q) const {
    const float a = clamp01(p.color.a) * (opacity / 255.f);
    // Colour is multiplied by alpha to match premultiplied texels: red 1 at alpha 0.5, with full
    // opacity and a white node, gives 128 for both red and alpha.
    const Color4B color(toByte(p.color.r * a * m_displayedColor.r / 255.f),
                        toByte(p.color.g * a * m_displayedColor.g / 255.f),
                        toByte(p.color.b * a * m_displayedColor.b / 255.f), toByte(a));
    // Positive rotation turns clockwise, so the corners turn by its negative in y-up space.
    const float h = p.size * 0.5f;
    const float r = -p.rotation * kRadiansPerDegree;
    // Size 16 unrotated gives right (8, 0) and up (0, 8). At 90 degrees right becomes (0, -8) and
    // up (8, 0), a clockwise quarter turn.
    const float cr = std::cos(r) * h;
    const float sr = std::sin(r) * h;
    const Vec2 right(cr, sr);  // the quad's +x half-edge
    const Vec2 up(-sr, cr);    // its +y half-edge
    // Texture row 0 is at the top of the quad; a flipped picture swaps top and bottom.
    const float top = m_config.flipTextureY ? 1.f : 0.f;
    const float bottom = 1.f - top;
    // Corners are worked out in the node's space and then transformed, so the node's scale,
    // rotation and skew act on the quads too.
    q.bl = {nodeToWorld.apply(p.pos - right - up), color, 0.f, bottom};
    q.br = {nodeToWorld.apply(p.pos + right - up), color, 1.f, bottom};
    q.tl = {nodeToWorld.apply(p.pos - right + up), color, 0.f, top};
    q.tr = {nodeToWorld.apply(p.pos + right + up), color, 1.f, top};
}

}  // namespace engine
