// Simulating and drawing particle systems: emission rate, duration, stop and reset, auto-removal,
// motion, interpolation and the single batched draw.
#include <cstdlib>
#include <functional>
#include <limits>

#include "ParticleTestSupport.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"
#include "support/RecordingRenderer.h"

namespace particles_test {
namespace {

using engine::Color4F;
using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Vec2;

// One description file: the folder it is resolved under and its name there.
struct Source {
    // For the placeholder entry this is the folder that was searched, so the failure message can
    // name it; for a real file it is the resource root.
    std::filesystem::path root;
    // Relative to `root`, so a pack file keeps its subfolder, as in "Particle/x.plist", and can be
    // passed straight to ParticleSystem::create.
    std::string name;
};

// Every shared and pack description whose duration is finite (or endless).
std::vector<Source> sources(bool finite) {
    // The duration comes from the plain plist parser, so a fault in the particle loader cannot
    // move a file into the wrong list. A missing key falls back to -1 and counts as endless, while
    // 0 counts as finite.
    std::vector<Source> out;
    const auto add = [&](const std::filesystem::path& root, const std::string& sub) {
        for (const std::string& name : plistsIn(root / sub)) {
            // The placeholder skips the duration test and so lands in both the finite and the
            // endless list; an absent folder then fails both suites instead of leaving them
            // without cases.
            if (name == kMissing)
                out.push_back({sub.empty() ? root : root / sub, kMissing});  // fails, naming the folder
            else if ((rawNumber(root / sub / name, "duration", -1) >= 0) == finite)
                out.push_back({root, sub.empty() ? name : sub + "/" + name});
        }
    };
    add(sharedParticles(), "");
    add(packRoot(), "Particle");
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Source;
// failures then show the file name.
void PrintTo(const Source& source, std::ostream* out) {
    *out << source.name;
}

// Suffixes must be unique within a suite, and the same file may exist in both folders, so the
// folder goes in front: fire.plist becomes "Sharedfire" or "Packfire".
std::string sourceName(const testing::TestParamInfo<Source>& info) {
    std::string name = info.param.root == sharedParticles() ? "Shared" : "Pack";
    // GoogleTest accepts only letters, digits and underscores here, so other characters are
    // dropped. The cast matters because isalnum is undefined for negative char values.
    for (char c : std::filesystem::path(info.param.name).stem().string())
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

// Upper bound in seconds on any particle's life; fabs keeps it an upper bound whichever sign the
// spread has.
float longestLife(const ParticleSystem* s) {
    return s->getConfig().life + std::fabs(s->getConfig().lifeVar);
}

// Midpoint of two opposite corners, which stays the centre of the quad however far it is rotated.
Vec2 centre(const engine::Quad& q) {
    return Vec2((q.bl.position.x + q.tr.position.x) * 0.5f, (q.bl.position.y + q.tr.position.y) * 0.5f);
}

// A system whose whole pool is born on its first frame.
ParticleSystem* createFilled(const ParticleConfig& config, engine::Texture2D* texture) {
    // The infinite rate replaces the one derived from the config, so the pool fills in a single
    // update and every particle has the same age. Nothing is born until the caller steps the
    // system. Null is passed on when creation is refused.
    ParticleSystem* s = ParticleSystem::createWithConfig(config, texture);
    if (s) s->setEmissionRate(std::numeric_limits<float>::infinity());
    return s;
}

// Draws the system once and returns what reached the renderer.
std::vector<vftest::RecordingRenderer::QuadDraw> drawOnce(ParticleSystem* s, vftest::RecordingRenderer& r,
                                                          const engine::AffineTransform& parent = {}) {
    // Clearing first keeps quads of an earlier draw out of the result. The list is returned by
    // value, so two draws with the same renderer can be compared.
    r.clearQuads();
    r.beginFrame({});
    s->visit(&r, parent);
    r.endFrame();
    return r.quads();
}

// --- emission ---

class SharedEmission : public testing::TestWithParam<std::string> {};

// Loads the description itself rather than calling create(), because the duration and life spread
// must be changed before the system is built from it.
TEST_P(SharedEmission, EmitsAtItsRate) {
    VF_FAIL_IF_MISSING(GetParam(), sharedParticles());
    ResourceRoot root(sharedParticles());
    ParticleConfig config;
    std::string error;
    ASSERT_TRUE(config.load(GetParam(), error)) << error;
    // Endless and without life spread, the count after a second depends on the rate alone.
    config.duration = ParticleConfig::kDurationInfinity;
    // With a spread, some particles could die inside the measured second and lower the count.
    config.lifeVar = 0.f;
    DetachedTexture texture;
    ParticleSystem* s = ParticleSystem::createWithConfig(config, texture.get());
    ASSERT_NE(s, nullptr);
    step(s, 60);
    const double rate = s->getEmissionRate();
    // Sixty frames are one second, so the count equals the rate until the pool caps it: a rate of
    // 10 gives 10, while a rate of 200 with a pool of 50 gives 50.
    const double expected = std::min<double>(config.maxParticles, rate);
    // An infinite rate has to fill the pool exactly; rate / 60 would be infinite too and let any
    // count pass. At a rate of 120 the allowance is 120 / 60 + 2 = 4.
    const double tolerance = std::isinf(rate) ? 0.0 : rate / 60.0 + 2.0;  // one frame's worth
    EXPECT_NEAR(s->getParticleCount(), expected, tolerance) << "rate " << rate;
    EXPECT_LE(s->getParticleCount(), config.maxParticles);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedEmission, testing::ValuesIn(plistsIn(sharedParticles())), paramName);

class FiniteDuration : public testing::TestWithParam<Source> {};

// Checks both sides of the end of emission, then that the count only falls until the pool is
// empty.
TEST_P(FiniteDuration, StopsEmittingAfterItAndEmptiesAfterTheLongestLife) {
    VF_FAIL_IF_MISSING(GetParam().name, GetParam().root);
    ResourceRoot root(GetParam().root);
    ParticleSystem* s = ParticleSystem::create(GetParam().name);
    ASSERT_NE(s, nullptr);
    // A duration of 0.25 s gives 15: the loop checks frames 1 to 14 as active, and the two steps
    // after it reach frame 16, past the end even if the summed float steps fall slightly short of
    // 0.25.
    const int emitting = framesFor(s->getDuration());
    int peak = 0;
    for (int i = 1; i < emitting; ++i) {
        step(s, 1);
        ASSERT_TRUE(s->isActive()) << "frame " << i;
        peak = std::max(peak, s->getParticleCount());
    }
    // Without this, a system that emitted nothing at all would pass the remaining checks.
    EXPECT_GT(peak, 0);
    step(s, 2);
    EXPECT_FALSE(s->isActive());
    int last = s->getParticleCount();
    // Running one frame more than the longest life lets even a particle born in the last emitting
    // frame expire.
    for (int i = 0; i <= framesFor(longestLife(s)); ++i) {
        step(s, 1);
        ASSERT_LE(s->getParticleCount(), last) << "a particle was born after the duration";
        last = s->getParticleCount();
    }
    EXPECT_EQ(s->getParticleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, FiniteDuration, testing::ValuesIn(sources(true)), sourceName);

class EndlessDuration : public testing::TestWithParam<Source> {};

// Follows one system through its whole cycle: five seconds of running, a stop, the fade-out and a
// restart on the same object.
TEST_P(EndlessDuration, RunsUntilStoppedThenFadesOutAndResets) {
    VF_FAIL_IF_MISSING(GetParam().name, GetParam().root);
    ResourceRoot root(GetParam().root);
    ParticleSystem* s = ParticleSystem::create(GetParam().name);
    ASSERT_NE(s, nullptr);
    step(s, 300);
    EXPECT_TRUE(s->isActive());
    EXPECT_GT(s->getParticleCount(), 0);

    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    step(s, 1);
    EXPECT_GT(s->getParticleCount(), 0) << "live particles must age out, not vanish";
    // Together with the single step above this is one frame more than the longest life, so
    // rounding cannot leave a last particle alive.
    step(s, framesFor(longestLife(s)));
    EXPECT_EQ(s->getParticleCount(), 0);

    // The pool is empty at this point, so particles counted after the reset must be newly born.
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    step(s, 30);
    EXPECT_GT(s->getParticleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, EndlessDuration, testing::ValuesIn(sources(false)), sourceName);

// The steps build on each other, so their order matters. Particles live 10 s, far longer than the
// whole test, so any drop in the count comes from a setter or the reset and not from age.
TEST(ParticleEmission, SettersFromCodeChangeRateDurationAndPool) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig(100);
    ParticleSystem* s = ParticleSystem::createWithConfig(config, texture.get());
    ASSERT_NE(s, nullptr);
    // A pool of 100 with a life of 10 s gives 100 / 10 = 10 particles per second.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 10.f);

    s->setEmissionRate(120.f);
    // Half a second at 120 per second is 60 births; the tolerance of 1 allows for a fraction
    // carried between frames.
    step(s, 30);
    EXPECT_NEAR(s->getParticleCount(), 60, 1);

    // Shrinking the pool drops the surplus of live particles at once, without waiting for an
    // update, and the full pool then blocks further births although the rate is still 120.
    s->setTotalParticles(5);
    EXPECT_EQ(s->getParticleCount(), 5);
    step(s, 30);
    EXPECT_EQ(s->getParticleCount(), 5);

    // A count of 0 half a second later shows two things: the reset discarded the five long-lived
    // particles, and a negative rate emits nothing.
    s->resetSystem();
    s->setEmissionRate(-5.f);
    step(s, 30);
    EXPECT_EQ(s->getParticleCount(), 0);

    s->setEmissionRate(60.f);
    s->setDuration(0.25f);
    // 0.25 s is 15 frames; the sixteenth absorbs float rounding in the summed steps.
    step(s, framesFor(0.25) + 1);
    EXPECT_FALSE(s->isActive());
}

// Requests are forced into the range from 1 to kMaxParticlesLimit, so -3 becomes 1 and not 0.
TEST(ParticleEmission, SetTotalParticlesClampsAbsurdCountsWithALogLine) {
    DetachedTexture texture;
    ParticleSystem* s = ParticleSystem::createWithConfig(stillConfig(), texture.get());
    ASSERT_NE(s, nullptr);
    // Capturing starts after creation, so the two expected lines belong to the two setter calls.
    LogLines log;
    s->setTotalParticles(1000000000);
    EXPECT_EQ(s->getTotalParticles(), ParticleConfig::kMaxParticlesLimit);
    s->setTotalParticles(-3);
    EXPECT_EQ(s->getTotalParticles(), 1);
    EXPECT_EQ(log.count("particles clamped to"), 2u) << log.all();
}

// Each call has exactly one fault, a null texture or a pool of 0, so neither refusal can hide the
// other; both return null and log one line.
TEST(ParticleEmission, CreateWithConfigRefusesANullTextureOrAnEmptyPool) {
    DetachedTexture texture;
    LogLines log;
    EXPECT_EQ(ParticleSystem::createWithConfig(stillConfig(), nullptr), nullptr);
    EXPECT_EQ(ParticleSystem::createWithConfig(stillConfig(0), texture.get()), nullptr);
    EXPECT_EQ(log.count("ParticleSystem: cannot be made"), 2u) << log.all();
}

TEST(ParticleEmission, SameSeedGivesTheSameParticles) {
    ResourceRoot root(sharedParticles());
    // Checked first because the lambda below uses the created system without a null test.
    ASSERT_TRUE(std::filesystem::exists(sharedParticles() / "fire.plist")) << sharedParticles();
    vftest::RecordingRenderer renderer;
    const auto run = [&](long seed) {
        // srand48 sets generator state shared by the whole process, so seeding has to come before
        // the system is created and stepped.
        srand48(seed);
        ParticleSystem* s = ParticleSystem::create("fire.plist");
        step(s, 30);
        std::vector<Vec2> centres;
        for (const auto& draw : drawOnce(s, renderer))
            centres.push_back(centre(draw.quad));
        return centres;
    };
    const std::vector<Vec2> first = run(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run(7));
    // Guards against a system that ignores the generator, which would satisfy the equality above
    // for any seed.
    EXPECT_NE(first, run(8));
}

// --- running on the stage ---

struct StageCase {
    // Doubles as the test name suffix, so it may hold only letters, digits and underscores.
    const char* label;
    float duration;
    // Passed to setAutoRemoveOnFinish: the system leaves its parent once emission has ended and
    // the last particle is gone.
    bool autoRemove;
    bool stopAtOneSecond;
    // Whether the holder is expected to be empty at the end, about 1.6 s into the run.
    bool removed;
};
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.label;
}

class OnStage : public testing::TestWithParam<StageCase> {};

// Here the director drives the updates, not step(). With a duration of 0.8 s and a life of 0.5 s
// the last particle dies at about 1.3 s; stopped at 1.0 s, at about 1.5 s. The check at 1.0 s
// therefore falls while particles live, and the one at 1.6 s after both endings.
TEST_P(OnStage, UpdatesEveryFrameAndRemovesItselfOnlyWhenAskedAndFinished) {
    // Declared before the stage, so it is destroyed after it and the test's reference outlasts the
    // running scene.
    DetachedTexture texture;
    vftest::HeadlessDirector stage;
    engine::Scene* scene = engine::Scene::create();
    stage.director()->runWithScene(scene);
    stage.runFrames(1);
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);

    ParticleConfig config = stillConfig(30);
    config.life = 0.5f;
    config.duration = GetParam().duration;
    ParticleSystem* s = ParticleSystem::createWithConfig(config, texture.get());
    ASSERT_NE(s, nullptr);
    s->setAutoRemoveOnFinish(GetParam().autoRemove);
    holder->addChild(s);

    stage.runFrames(30);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_GT(s->getParticleCount(), 0) << "the per-frame update did not run";
    stage.runUntil(1.0);
    ASSERT_EQ(holder->getChildrenCount(), 1u) << "removed while particles were alive";
    if (GetParam().stopAtOneSecond) s->stopSystem();
    stage.runSeconds(0.6);
    EXPECT_EQ(holder->getChildrenCount(), GetParam().removed ? 0u : 1u);
}

// The last two cases are the counterparts: asking for removal does nothing while emission is
// endless, and a finished system that was not asked stays in the tree without particles.
INSTANTIATE_TEST_SUITE_P(Cases, OnStage,
                         testing::Values(StageCase{"FinishedAndAsked", 0.8f, true, false, true},
                                         StageCase{"StoppedAndAsked", -1.f, true, true, true},
                                         StageCase{"EndlessAndAsked", -1.f, true, false, false},
                                         StageCase{"FinishedNotAsked", 0.8f, false, false, false}),
                         [](const testing::TestParamInfo<StageCase>& info) { return info.param.label; });

// --- drawing ---

class SharedDraw : public testing::TestWithParam<std::string> {};

TEST_P(SharedDraw, AllParticlesGoInOneCallWithThePremultipliedBlend) {
    VF_FAIL_IF_MISSING(GetParam(), sharedParticles());
    ResourceRoot root(sharedParticles());
    ParticleSystem* s = ParticleSystem::create(GetParam());
    ASSERT_NE(s, nullptr);
    step(s, 5);
    // With a single particle, one draw call would prove nothing about batching.
    ASSERT_GT(s->getParticleCount(), 1);
    vftest::RecordingRenderer renderer;
    const auto draws = drawOnce(s, renderer);
    EXPECT_EQ(renderer.stats().drawCalls, 1u);
    // One quad per live particle, all inside the single call counted above.
    ASSERT_EQ(draws.size(), static_cast<size_t>(s->getParticleCount()));
    const engine::BlendFunc file = s->getBlendFunc();
    // The texture is premultiplied, so "source alpha" weighting is already in the colour.
    const uint32_t src = file.src == engine::BlendFunc::kSrcAlpha ? engine::BlendFunc::kOne : file.src;
    EXPECT_EQ(draws.front().blend, (engine::BlendFunc{src, file.dst}));
    EXPECT_EQ(draws.front().texture, s->getTexture());
}

INSTANTIATE_TEST_SUITE_P(Files, SharedDraw, testing::ValuesIn(plistsIn(sharedParticles())), paramName);

// A size of 10 puts the corners 5 units either side of (100, 50). Colour is multiplied by alpha
// 0.5: red 1 · 0.5 gives 128, green 0.5 · 0.5 gives 64, and alpha itself stays 128.
TEST(ParticleDraw, QuadIsCentredOnTheNodeWithPremultipliedColour) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig();
    config.startColor = Color4F(1.f, 0.5f, 0.f, 0.5f);
    // Equal start and end colours make the result independent of the particle's age.
    config.endColor = config.startColor;
    ParticleSystem* s = createFilled(config, texture.get());
    s->setPosition(100.f, 50.f);
    step(s, 1);
    vftest::RecordingRenderer renderer;
    const auto draws = drawOnce(s, renderer);
    ASSERT_EQ(draws.size(), 1u);
    const engine::Quad& q = draws[0].quad;
    EXPECT_EQ(q.bl.position, Vec2(95.f, 45.f));
    EXPECT_EQ(q.tr.position, Vec2(105.f, 55.f));
    EXPECT_EQ(q.bl.color, engine::Color4B(128, 64, 0, 128));
    EXPECT_EQ(q.tl.v, 0.f);  // v = 0 is the picture's top edge
    EXPECT_EQ(q.bl.v, 1.f);

    // Particles live in the node's space: they follow a moving emitter, as the dust behind the dog.
    s->setPosition(200.f, 50.f);
    // No update runs between the move and this draw, so the shift comes from the node's transform
    // alone.
    EXPECT_EQ(centre(drawOnce(s, renderer)[0].quad), Vec2(200.f, 50.f));
}

// With y pointing up, a clockwise quarter turn maps (x, y) to (y, -x): the bottom-left corner (-5,
// -5) goes to (-5, 5). Turning the other way would put it at (5, -5), so the signs tell the
// directions apart.
TEST(ParticleDraw, PositiveRotationTurnsClockwise) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig();
    config.startSpin = config.endSpin = 90.f;
    ParticleSystem* s = createFilled(config, texture.get());
    step(s, 1);
    vftest::RecordingRenderer renderer;
    const engine::Quad q = drawOnce(s, renderer)[0].quad;
    EXPECT_NEAR(q.bl.position.x, -5.f, 1e-4f);
    EXPECT_NEAR(q.bl.position.y, 5.f, 1e-4f);
    EXPECT_NEAR(q.tr.position.x, 5.f, 1e-4f);
    EXPECT_NEAR(q.tr.position.y, -5.f, 1e-4f);
}

// Compared with the unflipped quad, where the top has v = 0, only the texture coordinates are
// exchanged.
TEST(ParticleDraw, FlippedPictureSwapsTopAndBottom) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig();
    config.flipTextureY = true;
    ParticleSystem* s = createFilled(config, texture.get());
    step(s, 1);
    vftest::RecordingRenderer renderer;
    const engine::Quad q = drawOnce(s, renderer)[0].quad;
    EXPECT_EQ(q.tl.v, 1.f);
    EXPECT_EQ(q.bl.v, 0.f);
}

TEST(ParticleDraw, NothingIsDrawnWithoutParticles) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig();
    config.duration = 0.f;
    ParticleSystem* s = createFilled(config, texture.get());
    // Must follow createFilled, which sets an infinite rate that would fill the pool on the first
    // step.
    s->setEmissionRate(0.f);
    step(s, 1);
    vftest::RecordingRenderer renderer;
    drawOnce(s, renderer);
    EXPECT_EQ(renderer.stats().drawCalls, 0u);
}

// --- motion and interpolation, one particle aged 0.5 s ---

struct MotionCase {
    const char* label;
    // Applied to a fresh stillConfig() before the system is built, so a case names only the fields
    // it changes.
    std::function<void(ParticleConfig&)> setUp;
    Vec2 expected;
    // Gravity needs a wide one: 30 semi-implicit Euler steps give 120 / 3600 · (30 · 31 / 2) =
    // 15.5 units of fall, half a unit more than the closed form's 15.
    float tolerance;
};
void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.label;
}

class Motion : public testing::TestWithParam<MotionCase> {};

// The node is not moved, so the centre of the drawn quad is the particle's displacement from the
// emitter.
TEST_P(Motion, MovesAsDescribed) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig();
    GetParam().setUp(config);
    ParticleSystem* s = createFilled(config, texture.get());
    step(s, 31);  // born in the first frame, then aged 30 frames
    vftest::RecordingRenderer renderer;
    const Vec2 at = centre(drawOnce(s, renderer)[0].quad);
    EXPECT_NEAR(at.x, GetParam().expected.x, GetParam().tolerance);
    EXPECT_NEAR(at.y, GetParam().expected.y, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Motion,
    testing::Values(MotionCase{"SpeedAlongAngleZero", [](ParticleConfig& c) { c.speed = 100.f; },
                               Vec2(50.f, 0.f), 0.01f},
                    MotionCase{"SpeedAlongAngleNinety",
                               [](ParticleConfig& c) {
                                   // Angle 90 points along +y, so 100 units per second for 0.5 s
                                   // ends at (0, 50).
                                   c.speed = 100.f;
                                   c.angle = 90.f;
                               },
                               Vec2(0.f, 50.f), 0.01f},
                    MotionCase{"Gravity", [](ParticleConfig& c) { c.gravity = Vec2(0.f, -120.f); },
                               Vec2(0.f, -15.f), 0.6f},
                    // Expected places from semi-implicit Euler steps of 1/60 s; the first step starts at the
                    // emitter, where there is no radial direction yet.
                    // Pushed away from the emitter: about 5 from speed and 25 from 200 units/s² over 0.5 s.
                    MotionCase{"RadialAcceleration",
                               [](ParticleConfig& c) {
                                   // The speed is needed to leave the emitter and so obtain a
                                   // radial direction. The sum is 10 · 0.5 = 5 plus 200 / 3600 ·
                                   // (29 · 30 / 2) = 24.17, as the first of the 30 steps adds no
                                   // acceleration.
                                   c.speed = 10.f;
                                   c.radialAccel = 200.f;
                               },
                               Vec2(29.17f, 0.f), 0.05f},
                    // Turned toward +y, counter-clockwise about the emitter.
                    MotionCase{"TangentialAcceleration",
                               [](ParticleConfig& c) {
                                   // A push fixed along +y would give 100 / 3600 · 435 = 12.08.
                                   // The push turns with the particle's direction from the
                                   // emitter, so y ends slightly lower and x falls back from 50 to
                                   // 49.06.
                                   c.speed = 100.f;
                                   c.tangentialAccel = 100.f;
                               },
                               Vec2(49.06f, 12.03f), 0.05f},
                    // Radius 40 → 10 over 1 s while turning 90°/s: at 0.5 s radius 25 at 45°.
                    MotionCase{"RadiusMode",
                               [](ParticleConfig& c) {
                                   c.mode = ParticleConfig::Mode::Radius;
                                   // Replaces the 10 s life of stillConfig so that 30 frames of
                                   // ageing are half of it; the radius is then 25, and 25 · cos
                                   // 45° = 17.68 on both axes.
                                   c.life = 1.f;
                                   c.startRadius = 40.f;
                                   c.endRadius = 10.f;
                                   c.rotatePerSecond = 90.f;
                               },
                               Vec2(17.68f, 17.68f), 0.05f}),
    [](const testing::TestParamInfo<MotionCase>& info) { return info.param.label; });

TEST(ParticleInterpolation, SizeColourAndSpinGoFromStartToEndOverTheLife) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig();
    // One second of life puts the 30 aged frames exactly half way between the start and end
    // values.
    config.life = 1.f;
    config.startSize = 10.f;
    config.endSize = 30.f;
    config.startColor = Color4F(1.f, 1.f, 1.f, 1.f);
    config.endColor = Color4F(0.f, 0.f, 0.f, 0.f);
    config.endSpin = 90.f;
    ParticleSystem* s = createFilled(config, texture.get());
    step(s, 31);
    vftest::RecordingRenderer renderer;
    const engine::Quad q = drawOnce(s, renderer)[0].quad;
    // Half way: size 20 and 45° of spin, so the corner sits at 10·√2 straight to the left.
    EXPECT_NEAR(q.bl.position.x, -14.14f, 0.05f);
    EXPECT_NEAR(q.bl.position.y, 0.f, 0.05f);
    // Half way, colour and alpha are both 0.5. Premultiplying makes red 0.5 · 0.5 = 0.25, or 64,
    // while alpha stays at 0.5, or 128.
    EXPECT_NEAR(q.bl.color.r, 64, 1);
    EXPECT_NEAR(q.bl.color.a, 128, 1);
}

TEST(ParticleVariance, PositionAndColourSpreadsSetFromCodeApplyToNewParticles) {
    DetachedTexture texture;
    ParticleConfig config = stillConfig(200);
    config.startColor = config.endColor = Color4F(0.5f, 0.5f, 0.5f, 1.f);
    // The pool is still empty here, so the spreads set below reach all 200 particles when they are
    // born on the first step.
    ParticleSystem* s = createFilled(config, texture.get());
    s->setPosVar(Vec2(20.f, 5.f));
    // No spread on alpha: it stays 1, so premultiplying leaves red unchanged and differences in
    // red come from the colour spread alone.
    s->setStartColorVar(Color4F(0.5f, 0.5f, 0.5f, 0.f));
    s->setEndColorVar(Color4F(0.5f, 0.5f, 0.5f, 0.f));
    EXPECT_EQ(s->getPosVar(), Vec2(20.f, 5.f));
    step(s, 1);
    vftest::RecordingRenderer renderer;
    const auto draws = drawOnce(s, renderer);
    ASSERT_EQ(draws.size(), 200u);
    // The loop checks the limits from both sides: no centre may lie outside the spread, and at
    // least one must come near its edge, so a spread that is ignored or much too small fails.
    float widest = 0.f;
    int otherRed = 0;
    for (const auto& draw : draws) {
        const Vec2 c = centre(draw.quad);
        ASSERT_LE(std::fabs(c.x), 20.f);
        ASSERT_LE(std::fabs(c.y), 5.f);
        widest = std::max(widest, std::fabs(c.x));
        // Counts particles whose red differs from the first one's; a colour drawn once for the
        // whole system would leave this at 0.
        otherRed += draw.quad.bl.color.r != draws.front().quad.bl.color.r ? 1 : 0;
    }
    EXPECT_GT(widest, 15.f);
    EXPECT_GT(otherRed, 100);
}

}  // namespace
}  // namespace particles_test
