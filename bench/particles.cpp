// Particles: the game's seven effects at once, and twenty fireworks at once, drawn through the null
// renderer so only our own CPU is timed. A burst that has finished starts again, so every effect keeps
// working through the timed frames.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/BenchRenderer.h"
#include "common/CountingAllocator.h"
#include "common/GbStats.h"
#include "common/Motion.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWarmupFrames = 60;
constexpr int kTimedFrames = 600;

const std::vector<std::string> kSevenEffects = {"Particle/scoreStar.plist", "Particle/dust.plist",
                                                "Particle/thiefDust.plist", "Particle/progressLost.plist",
                                                "Particle/dogBurn.plist",   "Particle/starBlink.plist",
                                                "Particle/firework.plist"};

// Shared body of both benchmarks: loads one system per path into a scene, warms it up, then sums
// its figures over the timed loop. Each repetition calls this again, so the renderer, scene and
// systems are built anew, outside the timed part.
void runEffects(benchmark::State& state, const std::vector<std::string>& effects) {
    auto bench = vfbench::BenchRenderer::create("null");
    engine::FileUtils::getInstance()->setResourceRoot(VF_RESOURCE_DIR);
    // Reseeds the drand48 family, so whatever draws from it sees the same sequence in every
    // repetition.
    srand48(1);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    std::vector<engine::ParticleSystem*> systems;
    for (size_t i = 0; i < effects.size(); ++i) {
        engine::ParticleSystem* system = engine::ParticleSystem::create(effects[i]);
        if (!system) {
            state.SkipWithError(("cannot load " + effects[i]).c_str());
            return;
        }
        // Finished systems must stay in the scene, because the raw pointers in `systems` are used
        // each frame to restart and count them.
        system->setAutoRemoveOnFinish(false);
        // Spaces the effects evenly with a gap at both sides: of seven, the first sits at 1024 / 8
        // = 128 and the last at 896. Heights alternate between 0.3 and 0.7 of the screen, about
        // 230 and 538.
        const float across = static_cast<float>(i + 1) / static_cast<float>(effects.size() + 1);
        system->setPosition(across * vfbench::kScreenWidth, vfbench::kScreenHeight * (0.3f + 0.4f * (i % 2)));
        scene->addChild(system);
        systems.push_back(system);
    }
    director->runWithScene(scene);
    auto frame = [&] {
        // Both tests are needed: an inactive system can still have live particles, and it restarts
        // only once these are gone.
        for (engine::ParticleSystem* system : systems)
            if (!system->isActive() && system->getParticleCount() == 0) system->resetSystem();
        director->mainLoop();
    };
    for (int i = 0; i < kWarmupFrames; ++i)
        frame();

    double particles = 0, drawCalls = 0;
    // Read after the warmup, so allocations made by setup and the first 60 frames stay out of the
    // difference.
    const uint64_t allocations = vfbench::allocationCount();
    for (auto _ : state) {
        frame();
        for (engine::ParticleSystem* system : systems)
            particles += system->getParticleCount();
        drawCalls += bench->renderer()->stats().drawCalls;
    }
    vfbench::setPerFrame(state, "allocs_per_frame",
                         static_cast<double>(vfbench::allocationCount() - allocations));
    vfbench::setPerFrame(state, "particles", particles);
    vfbench::setPerFrame(state, "draw_calls", drawCalls);
}

void BM_SevenEffects(benchmark::State& state) {
    runEffects(state, kSevenEffects);
}

void BM_TwentyFireworks(benchmark::State& state) {
    // Twenty entries of one path give twenty separate systems, about 49 units apart (1024 / 21).
    runEffects(state, std::vector<std::string>(20, "Particle/firework.plist"));
}

}  // namespace

int main(int argc, char** argv) {
    vfbench::registerFrames("BM_SevenEffects", BM_SevenEffects, kTimedFrames);
    vfbench::registerFrames("BM_TwentyFireworks", BM_TwentyFireworks, kTimedFrames);
    return vfbench::runBenchmarks(argc, argv);
}
