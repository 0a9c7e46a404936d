// Scene build: for each scene of the game, the time from asking for it to its first drawn frame, with
// its pictures not yet decoded and with them preloaded (by showing the scene for half a second
// beforehand), and then the same change through the game's fade: the longest single frame until the
// scene has settled and half a second more. Bytes uploaded is the texture cache's growth over the build.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/BenchRenderer.h"
#include "common/CountingAllocator.h"
#include "common/GameRun.h"
#include "common/Measure.h"
#include "common/Report.h"
#include "desktop/host/SceneTable.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePrefetcher.h"

namespace {

constexpr float kFadeSeconds = 0.75f;  // the game's scene changes
constexpr int kFramesAfterFade = 30;
constexpr int kFramesShownToPreload = 30;

double ms(int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::string rendererKind = "null";
    long seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--renderer")) rendererKind = argv[i + 1];
        if (!std::strcmp(argv[i], "--seed")) seed = std::atol(argv[i + 1]);
    }
    const double loadAverage = vfbench::loadAverage();
    auto bench = vfbench::BenchRenderer::create(rendererKind);
    if (!bench) return 1;
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    {
        vfbench::GameRun run(bench->renderer(), seed);
        if (!run.launch()) return 1;
        // Each scene alone: the launch's loading ahead of the home scene's pictures would blur the cold case.
        engine::TexturePrefetcher::getInstance()->cancel();
        auto frame = [&] {
            director->mainLoop();
            bench->finishFrame();
        };
        // An empty stage between measurements: the scene before has left and its pictures are free,
        // and nothing it asked to load ahead arrives later.
        auto blank = [&] {
            director->replaceScene(engine::Scene::create());
            frame();
            frame();
            engine::TexturePrefetcher::getInstance()->cancel();
        };
        auto prepare = [&](SceneTable::Factory factory, bool preload) {
            blank();
            cache->removeAllTextures();
            if (!preload) return;
            // Shown for a moment and left, so what it loads as it starts (an animation's frames) is
            // cached; then built and dropped once more, for a scene that empties the cache as it starts.
            if (engine::Scene* scene = factory()) {
                director->replaceScene(scene);
                for (int i = 0; i < kFramesShownToPreload; ++i)
                    frame();
                blank();
            }
            if (factory()) frame();
        };

        for (const std::string& name : SceneTable::names()) {
            const SceneTable::Factory factory = SceneTable::find(name);
            for (const bool preloaded : {false, true}) {
                prepare(factory, preloaded);
                const size_t bytesBefore = cache->getCachedBytes();
                const int64_t wall0 = vfbench::wallNs();
                const int64_t cpu0 = vfbench::threadCpuNs();
                engine::Scene* scene = factory();
                const size_t bytesBuilt = cache->getCachedBytes();
                if (!scene) {
                    std::fprintf(stderr, "scene_build: %s cannot be made\n", name.c_str());
                    continue;
                }
                director->replaceScene(scene);
                frame();
                const double buildCpuMs = ms(vfbench::threadCpuNs() - cpu0);
                const double buildWallMs = ms(vfbench::wallNs() - wall0);
                const size_t bytesAfter = cache->getCachedBytes();
                // Enter-finished work may empty the cache and load again (the dress-up scene does).
                const size_t uploaded =
                    (bytesBuilt - bytesBefore) + (bytesAfter > bytesBuilt ? bytesAfter - bytesBuilt : 0);

                prepare(factory, preloaded);
                double longestWall = 0.0;
                double longestCpu = 0.0;
                int over33 = 0;
                int frames = 0;
                engine::Scene* incoming = nullptr;
                int after = -1;
                int64_t wall = vfbench::wallNs();
                int64_t cpu = vfbench::threadCpuNs();
                incoming = factory();
                director->replaceScene(engine::TransitionFade::create(kFadeSeconds, incoming));
                while (after < kFramesAfterFade && frames < 600) {
                    frame();
                    const double w = ms(vfbench::wallNs() - wall);
                    const double c = ms(vfbench::threadCpuNs() - cpu);
                    longestWall = std::max(longestWall, w);
                    longestCpu = std::max(longestCpu, c);
                    over33 += w > 33.0;
                    ++frames;
                    if (after >= 0 || director->getRunningScene() == incoming) ++after;
                    wall = vfbench::wallNs();
                    cpu = vfbench::threadCpuNs();
                }
                vfbench::Report("scene_build")
                    .add("renderer", rendererKind.c_str())
                    .add("scene", name.c_str())
                    .add("pictures", preloaded ? "preloaded" : "cold")
                    .add("build_first_ms", buildWallMs)
                    .add("build_first_cpu_ms", buildCpuMs)
                    .add("bytes_uploaded", static_cast<double>(uploaded))
                    .add("fade_frames", frames)
                    .add("longest_frame_ms", longestWall)
                    .add("longest_frame_cpu_ms", longestCpu)
                    .add("frames_over_33ms", over33);
            }
        }
        blank();
    }
    vfbench::Report("scene_build")
        .add("renderer", rendererKind.c_str())
        .add("scene", "all")
        .add("load_average", loadAverage)
        .add("peak_rss_mb", vfbench::peakRssMb());
    return 0;
}
