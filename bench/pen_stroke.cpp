// Pen stroke: ScrawlTexture::paint into a screen-sized render texture, as the tracking scenes draw
// with a finger. One call of 1000 stamps (a 1000-unit stroke), and frames that paint 50 or 500 stamps
// and then show the texture. Null renderer (our CPU) and offscreen GLES2 (main thread and wall).
#include <string>

#include <benchmark/benchmark.h>

#include "Component/ScrawlTexture.h"
#include "common/BenchRenderer.h"
#include "common/CountingAllocator.h"
#include "common/GbStats.h"
#include "common/Motion.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWarmup = 60;
constexpr int kTimed = 600;
constexpr const char* kPenFile = "UI/pen/solid_32.png";
constexpr float kPenScale = 0.5f;  // the tracking scene's stroke pen

// Walks a finger across the screen in rows, `length` units per step.
class Finger {
public:
    explicit Finger(float length) : m_length(length) {}
    void step(engine::Vec2& from, engine::Vec2& to) {
        if (m_at.x + m_length > vfbench::kScreenWidth - 12.f) {
            m_at = engine::Vec2(12.f, m_at.y + 37.f > vfbench::kScreenHeight - 12.f ? 12.f : m_at.y + 37.f);
        }
        from = m_at;
        m_at.x += m_length;
        to = m_at;
    }

private:
    float m_length;
    engine::Vec2 m_at{12.f, 12.f};
};

struct PenSetup {
    std::unique_ptr<vfbench::BenchRenderer> bench;
    ScrawlTexture* texture = nullptr;
};

bool setUp(benchmark::State& state, const std::string& renderer, PenSetup& out) {
    out.bench = vfbench::BenchRenderer::create(renderer);
    if (!out.bench) {
        state.SkipWithError("no renderer");
        return false;
    }
    engine::FileUtils::getInstance()->setResourceRoot(VF_RESOURCE_DIR);
    out.texture = ScrawlTexture::create(vfbench::kScreenWidth, vfbench::kScreenHeight);
    if (!out.texture) {
        state.SkipWithError("no render texture");
        return false;
    }
    out.texture->setUpPen(kBrushTypePaint, kPenFile, kPenScale);
    out.texture->setPenColor(engine::Color3B(0, 255, 0));
    out.texture->setAllowPaint(true);
    out.texture->setPosition(vfbench::kScreenWidth / 2.f, vfbench::kScreenHeight / 2.f);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(out.texture);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop();
    return true;
}

// One paint call of a 1000-unit stroke per iteration, outside any frame, as touch handling does.
void strokeOf1000(benchmark::State& state, const std::string& renderer) {
    PenSetup pen;
    if (!setUp(state, renderer, pen)) return;
    auto paint = [&] {
        engine::Vec2 from(12.f, 12.f), to(1012.f, 12.f);
        pen.texture->paint(from, to);
        pen.bench->finishFrame();
    };
    for (int i = 0; i < kWarmup; ++i)
        paint();
    engine::Renderer* r = pen.bench->renderer();
    const double callsBefore = r->stats().drawCalls;
    const uint64_t allocations = vfbench::allocationCount();
    for (auto _ : state)
        paint();
    vfbench::setPerFrame(state, "draw_calls_per_paint", r->stats().drawCalls - callsBefore);
    vfbench::setPerFrame(state, "allocs_per_paint",
                         static_cast<double>(vfbench::allocationCount() - allocations));
}

// Frames that paint `stamps` stamps and then draw the scene showing the texture.
void framesOf(benchmark::State& state, const std::string& renderer, float stamps) {
    PenSetup pen;
    if (!setUp(state, renderer, pen)) return;
    Finger finger(stamps);
    engine::Director* director = engine::Director::getInstance();
    auto frame = [&] {
        engine::Vec2 from, to;
        finger.step(from, to);
        pen.texture->paint(from, to);
        director->mainLoop();
        pen.bench->finishFrame();
    };
    for (int i = 0; i < kWarmup; ++i)
        frame();
    const uint64_t allocations = vfbench::allocationCount();
    for (auto _ : state)
        frame();
    vfbench::setPerFrame(state, "allocs_per_frame",
                         static_cast<double>(vfbench::allocationCount() - allocations));
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* renderer : {"null", "gles2"}) {
        const std::string r = renderer;
        benchmark::RegisterBenchmark(("BM_Stroke1000/" + r).c_str(),
                                     [r](benchmark::State& s) { strokeOf1000(s, r); })
            ->Iterations(kTimed)
            ->Repetitions(3)
            ->Unit(benchmark::kMillisecond)
            ->Apply([](benchmark::internal::Benchmark* b) { vfbench::withSpread(b); });
        for (int stamps : {50, 500}) {
            benchmark::RegisterBenchmark(
                ("BM_Frames/" + std::to_string(stamps) + "/" + r).c_str(),
                [r, stamps](benchmark::State& s) { framesOf(s, r, static_cast<float>(stamps)); })
                ->Iterations(kTimed)
                ->Repetitions(3)
                ->Unit(benchmark::kMillisecond)
                ->Apply([](benchmark::internal::Benchmark* b) { vfbench::withSpread(b); });
        }
    }
    return vfbench::runBenchmarks(argc, argv);
}
