#include <atomic>
#include <cstdlib>
#include <new>

#include "ParticleTestSupport.h"
#include "engine/render/null/NullRenderer.h"

// Counts every allocation made through operator new in this test program.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace particles_test {
namespace {

class RunningAllocation : public testing::TestWithParam<std::string> {};

TEST_P(RunningAllocation, FramesDoNotAllocateOnceRunning) {
    VF_SKIP_IF_MISSING(GetParam());
    engine::NullRenderer renderer;
    ResourceRoot root(sharedParticles());  // after the renderer, so it cleans up while the renderer lives
    engine::TextureCache::getInstance()->setRenderer(&renderer);
    engine::ParticleSystem* s = engine::ParticleSystem::create(GetParam());
    ASSERT_NE(s, nullptr);
    s->setDuration(engine::ParticleConfig::kDurationInfinity);
    const auto frame = [&] {
        s->update(kFrame);
        renderer.beginFrame({});
        s->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    };
    for (int i = 0; i < 120; ++i)
        frame();
    const long before = g_allocations.load();
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(s->getParticleCount(), 0);
    EXPECT_EQ(renderer.stats().drawCalls, 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, RunningAllocation, testing::ValuesIn(plistsIn(sharedParticles())), paramName);

}  // namespace
}  // namespace particles_test
