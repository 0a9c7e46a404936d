/*
 * Plays each shared particle file without end and checks that, after 120 frames of settling in,
 * 300 more updates and draws allocate nothing.
 */
#include "ParticleTestSupport.h"
#include "engine/render/null/NullRenderer.h"
#include "support/AllocationCounter.h"
#include "support/EnginePrinters.h"

namespace particles_test {
namespace {

class RunningAllocation : public testing::TestWithParam<std::string> {};

TEST_P(RunningAllocation, FramesDoNotAllocateOnceRunning) {
    VF_FAIL_IF_MISSING(GetParam(), sharedParticles());
    engine::NullRenderer renderer;
    ResourceRoot root(sharedParticles());  // after the renderer, so it cleans up while the renderer lives
    engine::TextureCache::getInstance()->setRenderer(&renderer);
    engine::ParticleSystem* s = engine::ParticleSystem::create(GetParam());
    ASSERT_NE(s, nullptr);
    // Without this a short effect could run out before the counting starts.
    s->setDuration(engine::ParticleConfig::kDurationInfinity);
    const auto frame = [&] {
        s->update(kFrame);
        renderer.beginFrame({});
        s->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    };
    for (int i = 0; i < 120; ++i)
        frame();
    const long before = vftest::allocationCount();
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_EQ(vftest::allocationCount() - before, 0);
    // Particles were alive and drawn at the end, so the zero above was not earned by an idle
    // system.
    EXPECT_GT(s->getParticleCount(), 0);
    EXPECT_EQ(renderer.stats().drawCalls, 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, RunningAllocation, testing::ValuesIn(plistsIn(sharedParticles())), paramName);

}  // namespace
}  // namespace particles_test
