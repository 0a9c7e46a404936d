// Scene instructions: a figure that does not drift with the machine's load. Run under callgrind; each
// scene is built alone (null renderer) with its pictures cached, left
// to settle, then the counters are zeroed, its next frames run and the counts are dumped under the
// scene's name. scripts/bench divides each dump's
// instruction count by the frames printed here.
//   valgrind --tool=callgrind scene_instructions [--frames N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <valgrind/callgrind.h>

#include "common/BenchRenderer.h"
#include "common/GameRun.h"
#include "common/Report.h"
#include "desktop/host/SceneTable.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePrefetcher.h"

namespace {

// Long enough for a scene's entrance to end, short of the splash's 3 s hand-over to home.
constexpr int kSettleFrames = 60;

}  // namespace

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!RUNNING_ON_VALGRIND)
        std::fprintf(stderr, "scene_instructions: not under callgrind, nothing is counted\n");
    auto bench = vfbench::BenchRenderer::create("null");
    if (!bench) return 1;
    engine::Director* director = engine::Director::getInstance();
    {
        vfbench::GameRun run(bench->renderer(), 7);
        if (!run.launch()) return 1;
        // Only the main thread's work for the scene is wanted, not a loader decoding the next one.
        engine::TexturePrefetcher::getInstance()->cancel();
        for (const std::string& name : SceneTable::names()) {
            director->replaceScene(engine::Scene::create());
            director->mainLoop();
            engine::TextureCache::getInstance()->removeAllTextures();
            // Built once and dropped first, so pictures the scene loads later come from the cache, as
            // they do when the game has loaded them ahead: decoding is not a frame's steady work.
            const SceneTable::Factory factory = SceneTable::find(name);
            if (!factory()) continue;
            director->mainLoop();
            engine::Scene* scene = factory();
            if (!scene) continue;
            director->replaceScene(scene);
            for (int i = 0; i < kSettleFrames; ++i)
                director->mainLoop();
            engine::TexturePrefetcher::getInstance()->cancel();
            CALLGRIND_ZERO_STATS;
            for (int i = 0; i < frames; ++i)
                director->mainLoop();
            CALLGRIND_DUMP_STATS_AT(name.c_str());
            vfbench::Report("scene_instructions")
                .add("scene", name.c_str())
                .add("frames", frames)
                .add("stayed", director->getRunningScene() == scene ? 1 : 0);
        }
        director->replaceScene(engine::Scene::create());
        director->mainLoop();
    }
    return 0;
}
