// Sprite stress: N moving, rotating, tinted sprites, each a node running its own actions. One run
// of one configuration per process, so peak RSS belongs to it; scripts/bench interleaves the runs.
#include <cmath>

#include "common/Args.h"
#include "common/BenchRenderer.h"
#include "common/CountingAllocator.h"
#include "common/Measure.h"
#include "common/Report.h"
#include "common/SpriteScene.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererBase.h"

// Builds the scene, warms up, measures, then reports, in that order; a renderer that cannot be
// created ends the run with status 1 before anything is timed.
int main(int argc, char** argv) {
    const vfbench::Args args = vfbench::Args::parse(argc, argv);
    auto bench = vfbench::BenchRenderer::create(args.renderer);
    if (!bench) return 1;
    engine::Director* director = engine::Director::getInstance();

    // The clock runs over building the sprites and one main loop, so setup_ms includes the scene's
    // first frame but not a finishFrame call.
    const int64_t setupStart = vfbench::wallNs();
    director->runWithScene(vfbench::makeSpriteScene(bench->renderer(), args.n, args.size, args.mode));
    director->mainLoop();
    const double setupMs = static_cast<double>(vfbench::wallNs() - setupStart) / 1e6;

    auto frame = [&] {
        director->mainLoop();
        bench->finishFrame();
    };
    // Warm-up runs the very lambda that is measured later, so one-off costs of the first frames
    // fall before the allocation count is read.
    for (int i = 0; i < args.warmup; ++i)
        frame();
    // Read after the warm-up and right before timing; anything allocated between the two readings
    // is spread over args.frames.
    const uint64_t allocationsBefore = vfbench::allocationCount();
    const vfbench::FrameTimes times = vfbench::timeFrames(0, args.frames, frame);
    const double allocationsPerFrame =
        static_cast<double>(vfbench::allocationCount() - allocationsBefore) / args.frames;
    const engine::RenderStats stats = bench->renderer()->stats();  // of the last frame

    // The cast comes before the division so that a part-filled batch still counts as one: with a
    // limit of 1000 quads, 2500 sprites give 2.5, rounded up to 3.
    const double batches =
        std::ceil(static_cast<double>(args.n) / engine::detail::RendererBase::kMaxBatchQuads);
    // ns_per_sprite turns milliseconds into nanoseconds and shares them out: 2 ms a frame over
    // 1000 sprites is 2000 ns.
    vfbench::Report("sprite_stress")
        .add("renderer", args.renderer.c_str())
        .add("mode", args.mode.c_str())
        .add("n", args.n)
        .add("size", args.size)
        .add("frames", args.frames)
        .times(times)
        .add("ns_per_sprite", times.cpuMsPerFrame * 1e6 / args.n)
        .add("draw_calls", stats.drawCalls)
        .add("draw_call_goal", batches)
        .add("texture_binds", stats.textureBinds)
        .add("vertices", stats.vertices)
        .add("allocs_per_frame", allocationsPerFrame)
        .add("setup_ms", setupMs)
        .add("rss_mb", vfbench::peakRssMb())
        .add("sprite_bytes", static_cast<double>(sizeof(engine::Sprite)));
    return 0;
}
