// Scene frames: the autoplayer plays the whole chain with a fixed seed, through the real input path,
// and every frame is timed by the scene it belongs to: our main-thread CPU split into update (input,
// actions, timers, scene switches) and draw submission, draw calls and quads, and the heap
// allocations made by the main thread inside the director's frame (the autoplayer's own and the picture
// loader's worker are left out). One renderer
// per process, so the peak RSS is that run's.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Shell/ButtonsLayer.h"
#include "autoplay/RunDriver.h"
#include "autoplay/SceneReader.h"
#include "common/BenchRenderer.h"
#include "common/CountingAllocator.h"
#include "common/FrameStats.h"
#include "common/GameRun.h"
#include "common/Measure.h"
#include "common/Report.h"
#include "desktop/services/DesktopAdHost.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePrefetcher.h"
#include "engine/render/null/NullRenderer.h"

namespace {

struct Frame {
    std::string scene;  // the settled scene's layer, or the incoming one's during a fade
    const void* running = nullptr;
    bool fading = false;
    bool showsIncoming = false;  // a fade frame that drew the incoming scene
    int64_t updateNs = 0;
    int64_t drawNs = 0;
    int64_t wallNs = 0;
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint64_t allocations = 0;
    uint64_t drawAllocations = 0;
    // Null renderer only: what split the frame's quads into calls.
    uint32_t textures = 0;     // distinct textures drawn
    uint32_t stateBreaks = 0;  // calls on the same texture as the one before, with other blend or shader
    uint32_t flushBreaks = 0;  // calls with the same state as the one before (a clip, mask or target between)
    double overdraw = 0.0;     // null renderer only: pixels filled over the screen's pixels
    bool decoded = false;      // the texture cache grew: a picture was decoded and uploaded
    bool prefetched = false;   // a picture decoded ahead was handed to the cache
};

struct SceneFigures {
    std::vector<int64_t> update, draw, cpu, wall;
    std::vector<uint32_t> drawCalls, quads, textures, stateBreaks, flushBreaks;
    std::vector<uint64_t> allocations, drawAllocations;
    std::vector<double> overdraw;
    size_t allocatingDecoded = 0;     // steady frames that allocated while decoding a picture
    size_t allocatingPrefetched = 0;  // steady frames that allocated handing over a picture decoded ahead
    int visits = 0;
    double buildFirstMs = 0.0;  // the longest of the visits
    double buildMs = 0.0;
    double firstMs = 0.0;
    double fadeMaxMs = 0.0;
    double fadeMaxWallMs = 0.0;
    int fadeFramesOver33 = 0;  // fade frames of more than 33 ms wall
};

std::string layerName(engine::Scene* scene) {
    engine::Node* layer = SceneReader::gameLayer(scene);
    return layer ? layer->getClassName() : (scene ? scene->getClassName() : "");
}

void countBreaks(const std::vector<engine::NullRenderer::DrawCall>& calls, Frame& frame) {
    std::vector<uint32_t> seen;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        if (std::find(seen.begin(), seen.end(), c.texture) == seen.end()) seen.push_back(c.texture);
        if (i == 0 || calls[i - 1].texture != c.texture) continue;
        const auto& p = calls[i - 1];
        const bool sameState =
            p.blend == c.blend && p.shader == c.shader && p.alphaThreshold == c.alphaThreshold;
        ++(sameState ? frame.flushBreaks : frame.stateBreaks);
    }
    frame.textures = static_cast<uint32_t>(seen.size());
}

constexpr int64_t kFrameNs = 1'000'000'000 / 60;

double ms(int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

// Lists, per scene, the call stacks that allocated most in its steady frames, the most allocations
// first, as module+offset addresses for addr2line (a return address less one, so it names the call).
void listAllocationStacks(const std::vector<vfbench::AllocationStack>& stacks, size_t count,
                          const std::vector<std::string>& frameScenes, const std::vector<bool>& steady,
                          int top) {
    struct Site {
        uint64_t allocations = 0;
        std::set<uint32_t> frames;
    };
    std::map<std::string, std::map<std::vector<void*>, Site>> scenes;
    for (size_t i = 0; i < count; ++i) {
        const vfbench::AllocationStack& s = stacks[i];
        if (s.tag >= steady.size() || !steady[s.tag]) continue;
        Site& site = scenes[frameScenes[s.tag]][std::vector<void*>(s.frames, s.frames + s.depth)];
        ++site.allocations;
        site.frames.insert(s.tag);
    }
    for (const auto& [scene, sites] : scenes) {
        std::vector<std::pair<const std::vector<void*>*, const Site*>> order;
        for (const auto& [frames, site] : sites)
            order.emplace_back(&frames, &site);
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.second->allocations > b.second->allocations; });
        if (order.size() > static_cast<size_t>(top)) order.resize(static_cast<size_t>(top));
        for (const auto& [frames, site] : order) {
            std::fprintf(stderr, "scene_frames: stack %s %llu allocations in %zu frames:", scene.c_str(),
                         static_cast<unsigned long long>(site->allocations), site->frames.size());
            for (void* address : *frames) {
                Dl_info info;
                if (dladdr(address, &info) && info.dli_fname)
                    std::fprintf(stderr, " %s+%#lx", info.dli_fname,
                                 static_cast<unsigned long>(static_cast<char*>(address) -
                                                            static_cast<char*>(info.dli_fbase) - 1));
                else
                    std::fprintf(stderr, " %p", address);
            }
            std::fputc('\n', stderr);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string rendererKind = "null";
    long seed = 7;
    int linger = 300;  // frames kept on the finish page once the photo is taken
    int64_t frameLimit = 60 * 60 * 15;
    double slowMs = 0.0;          // when set, frames of more CPU than this are listed on stderr
    bool listAllocating = false;  // --alloc-frames 1: every frame that allocates is listed on stderr
    int stackSites = 0;  // --alloc-stacks N: the N call stacks that allocated most per scene, on stderr
    // Frames start 1/60 s apart, as on a screen, so work off the main thread has the time it has there.
    bool paced = true;
    int width = 1024;  // --size WxH, null renderer only
    int height = 768;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return 2;
        if (!std::strcmp(argv[i], "--renderer")) rendererKind = argv[i + 1];
        if (!std::strcmp(argv[i], "--seed")) seed = std::atol(argv[i + 1]);
        if (!std::strcmp(argv[i], "--linger")) linger = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--max-frames")) frameLimit = std::atoll(argv[i + 1]);
        if (!std::strcmp(argv[i], "--slow-ms")) slowMs = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--paced")) paced = std::atoi(argv[i + 1]) != 0;
        if (!std::strcmp(argv[i], "--alloc-frames")) listAllocating = std::atoi(argv[i + 1]) != 0;
        if (!std::strcmp(argv[i], "--alloc-stacks")) stackSites = std::max(0, std::atoi(argv[i + 1]));
    }
    if (rendererKind != "null" && (width != 1024 || height != 768)) {
        std::fprintf(stderr, "scene_frames: --size needs --renderer null\n");
        return 2;
    }
    auto bench = vfbench::BenchRenderer::create(rendererKind);
    if (!bench) return 1;
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = bench->renderer();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::TexturePrefetcher* prefetcher = engine::TexturePrefetcher::getInstance();
    auto* nullRenderer = dynamic_cast<engine::NullRenderer*>(renderer);
    vfbench::DrawTimer drawTimer;
    director->setFrameObserver(&drawTimer);

    const double loadAverage = vfbench::loadAverage();
    std::vector<Frame> frames;
    frames.reserve(static_cast<size_t>(frameLimit));
    std::vector<vfbench::AllocationStack> stacks(stackSites > 0 ? 400'000 : 0);
    size_t stackCount = 0;
    int64_t launchNs = 0;
    bool finished = false;
    {
        vfbench::GameRun run(renderer, seed, width, height);
        const int64_t launchStart = vfbench::threadCpuNs();
        if (!run.launch()) return 1;
        launchNs = vfbench::threadCpuNs() - launchStart;

        RunDriver driver(run.options().runSettings());
        DesktopAdHost* ads = DesktopAdHost::getInstance();
        bool finishPage = false;
        const void* finishScene = nullptr;
        int lingered = 0;
        for (int64_t n = 0; n < frameLimit && !director->isEnded(); ++n) {
            if (!finished) driver.beforeFrame(run);
            ads->tick();
            const size_t textures = cache->getTextureCount();
            const size_t bytes = cache->getCachedBytes();
            const uint64_t allocations = vfbench::threadAllocationCount();
            const uint64_t delivered = prefetcher->deliveredCount();
            const int64_t wall = vfbench::wallNs();
            const int64_t cpu = vfbench::threadCpuNs();
            vfbench::setAllocationStackTag(static_cast<uint32_t>(n));
            if (!stacks.empty())
                vfbench::recordAllocationStacks(stacks.data() + stackCount, stacks.size() - stackCount);
            director->mainLoop();
            if (!stacks.empty()) {
                stackCount += vfbench::recordedAllocationStacks();
                vfbench::recordAllocationStacks(nullptr, 0);
            }
            const int64_t cpuNs = vfbench::threadCpuNs() - cpu;
            Frame frame;
            frame.allocations = vfbench::threadAllocationCount() - allocations;
            frame.prefetched = prefetcher->deliveredCount() > delivered;
            bench->finishFrame();
            const int64_t wallNs = vfbench::wallNs() - wall;  // with GLES2, until the driver has drawn it
            if (paced && wallNs < kFrameNs)
                std::this_thread::sleep_for(std::chrono::nanoseconds(kFrameNs - wallNs));
            frame.drawNs = drawTimer.take(frame.drawAllocations);
            frame.updateNs = cpuNs - frame.drawNs;
            frame.wallNs = wallNs;
            frame.drawCalls = renderer->stats().drawCalls;
            frame.quads = renderer->stats().quads;
            if (nullRenderer) {
                countBreaks(nullRenderer->recordedCalls(), frame);
                const double screen = static_cast<double>(nullRenderer->viewportPixelWidth()) *
                                      nullRenderer->viewportPixelHeight();
                if (screen > 0.0) frame.overdraw = nullRenderer->pixelsFilled() / screen;
            }
            frame.decoded = cache->getCachedBytes() > bytes || cache->getTextureCount() > textures;

            engine::Scene* scene = director->getRunningScene();
            frame.running = scene;
            if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) {
                frame.fading = true;
                frame.showsIncoming = fade->isShowingIncoming();
                frame.scene = layerName(fade->getIncomingScene());
            } else {
                frame.scene = layerName(scene);
                engine::Node* layer = SceneReader::gameLayer(scene);
                if (frame.scene == "DressUpLayer" && scene != finishScene) {
                    finishPage = SceneReader::findShown(layer, "MenuItemSprite", ButtonsLayer::kTagPhoto);
                    if (finishPage) finishScene = scene;
                }
                if (frame.scene == "DressUpLayer" && scene == finishScene) frame.scene += "+finish";
            }
            if (slowMs > 0.0 && ms(frame.updateNs + frame.drawNs) > slowMs)
                std::fprintf(
                    stderr,
                    "scene_frames: frame %lld %s%s update %.3f ms draw %.3f ms, %llu allocations, "
                    "%+lld textures, %+.2f MB cached\n",
                    static_cast<long long>(n), frame.scene.c_str(), frame.fading ? " (fade)" : "",
                    ms(frame.updateNs), ms(frame.drawNs), static_cast<unsigned long long>(frame.allocations),
                    static_cast<long long>(cache->getTextureCount()) - static_cast<long long>(textures),
                    (static_cast<double>(cache->getCachedBytes()) - static_cast<double>(bytes)) / 1048576.0);
            if (listAllocating && frame.allocations > 0)
                std::fprintf(stderr, "scene_frames: frame %lld %s%s %llu allocations (%llu in draw)%s%s\n",
                             static_cast<long long>(n), frame.scene.c_str(), frame.fading ? " (fade)" : "",
                             static_cast<unsigned long long>(frame.allocations),
                             static_cast<unsigned long long>(frame.drawAllocations),
                             frame.decoded && !frame.prefetched ? ", decoded a picture" : "",
                             frame.prefetched ? ", handed over a picture decoded ahead" : "");
            frames.push_back(std::move(frame));

            if (!finished) {
                driver.afterFrame();
                if (driver.shouldStop()) {
                    finished = !driver.finish(stderr);
                    if (!finished) break;
                }
            } else if (++lingered >= linger) {
                break;
            }
        }
        director->setFrameObserver(nullptr);
    }

    // A frame that asked for a fade built the incoming scene; the first fade frame that drew it ends
    // "build + first frame". Neither counts among the steady frames of a scene, nor does the frame in
    // which the fade handed over (the incoming scene's enter-finished work runs there).
    std::map<std::string, SceneFigures> scenes;
    std::vector<std::string> order;
    auto figures = [&](const std::string& name) -> SceneFigures& {
        if (!scenes.count(name)) order.push_back(name);
        return scenes[name];
    };
    std::vector<bool> steady(frames.size(), true);
    // The first scene is built by the launch and first drawn by frame 0, without a fade.
    if (!frames.empty()) {
        SceneFigures& s = figures(frames[0].scene);
        steady[0] = false;
        s.visits = std::max(s.visits, 1);
        s.buildMs = ms(launchNs);
        s.firstMs = ms(frames[0].updateNs + frames[0].drawNs);
        s.buildFirstMs = std::max(s.buildFirstMs, s.buildMs + s.firstMs);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.fading) steady[i] = false;
        if (i > 0 && frames[i - 1].fading && !f.fading) {
            steady[i] = false;
            SceneFigures& s = figures(f.scene);
            s.fadeMaxMs = std::max(s.fadeMaxMs, ms(f.updateNs + f.drawNs));
            s.fadeMaxWallMs = std::max(s.fadeMaxWallMs, ms(f.wallNs));
        }
        if (f.fading && (i == 0 || frames[i - 1].running != f.running)) {
            SceneFigures& s = figures(f.scene);
            ++s.visits;
            double build = 0.0;
            if (i > 0) {
                steady[i - 1] = false;
                build = ms(frames[i - 1].updateNs + frames[i - 1].drawNs);
            }
            double first = 0.0;
            for (size_t j = i; j < frames.size() && frames[j].running == f.running; ++j) {
                if (frames[j].showsIncoming) {
                    first = ms(frames[j].updateNs + frames[j].drawNs);
                    break;
                }
            }
            if (build + first > s.buildFirstMs) {
                s.buildFirstMs = build + first;
                s.buildMs = build;
                s.firstMs = first;
            }
        }
        if (f.fading) {
            SceneFigures& s = figures(f.scene);
            s.fadeFramesOver33 += ms(f.wallNs) > 33.0;
            s.fadeMaxMs = std::max(s.fadeMaxMs, ms(f.updateNs + f.drawNs));
            s.fadeMaxWallMs = std::max(s.fadeMaxWallMs, ms(f.wallNs));
        }
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!steady[i]) continue;
        const Frame& f = frames[i];
        SceneFigures& s = figures(f.scene);
        s.update.push_back(f.updateNs);
        s.draw.push_back(f.drawNs);
        s.cpu.push_back(f.updateNs + f.drawNs);
        s.wall.push_back(f.wallNs);
        s.drawCalls.push_back(f.drawCalls);
        s.quads.push_back(f.quads);
        s.textures.push_back(f.textures);
        s.stateBreaks.push_back(f.stateBreaks);
        s.flushBreaks.push_back(f.flushBreaks);
        s.overdraw.push_back(f.overdraw);
        s.allocations.push_back(f.allocations);
        s.drawAllocations.push_back(f.drawAllocations);
        s.allocatingDecoded += f.allocations > 0 && f.decoded && !f.prefetched;
        s.allocatingPrefetched += f.allocations > 0 && f.prefetched;
    }

    if (stackSites > 0) {
        if (stackCount == stacks.size())
            std::fprintf(stderr, "scene_frames: the first %zu allocations' stacks only\n", stacks.size());
        std::vector<std::string> frameScenes;
        for (const Frame& f : frames)
            frameScenes.push_back(f.scene);
        listAllocationStacks(stacks, stackCount, frameScenes, steady, stackSites);
    }

    for (const std::string& name : order) {
        const SceneFigures& s = scenes[name];
        size_t allocating = 0;
        for (uint64_t a : s.allocations)
            allocating += a > 0;
        vfbench::Report("scene_frames")
            .add("renderer", rendererKind.c_str())
            .add("seed", static_cast<double>(seed))
            .add("size", (std::to_string(width) + "x" + std::to_string(height)).c_str())
            .add("scene", name.c_str())
            .add("visits", s.visits)
            .add("steady_frames", static_cast<double>(s.cpu.size()))
            .add("update_p50_ms", vfbench::percentile(s.update, 50) / 1e6)
            .add("update_p99_ms", vfbench::percentile(s.update, 99) / 1e6)
            .add("draw_p50_ms", vfbench::percentile(s.draw, 50) / 1e6)
            .add("draw_p99_ms", vfbench::percentile(s.draw, 99) / 1e6)
            .add("cpu_p50_ms", vfbench::percentile(s.cpu, 50) / 1e6)
            .add("cpu_p99_ms", vfbench::percentile(s.cpu, 99) / 1e6)
            .add("cpu_max_ms", vfbench::maximum(s.cpu) / 1e6)
            .add("wall_p50_ms", vfbench::percentile(s.wall, 50) / 1e6)
            .add("wall_p99_ms", vfbench::percentile(s.wall, 99) / 1e6)
            .add("wall_max_ms", vfbench::maximum(s.wall) / 1e6)
            .add("draw_calls_p50", vfbench::percentile(s.drawCalls, 50))
            .add("draw_calls_max", vfbench::maximum(s.drawCalls))
            .add("quads_p50", vfbench::percentile(s.quads, 50))
            .add("quads_max", vfbench::maximum(s.quads))
            .add("textures_p50", vfbench::percentile(s.textures, 50))
            .add("state_breaks_p50", vfbench::percentile(s.stateBreaks, 50))
            .add("flush_breaks_p50", vfbench::percentile(s.flushBreaks, 50))
            .add("overdraw_p50", vfbench::percentile(s.overdraw, 50))
            .add("overdraw_max", vfbench::maximum(s.overdraw))
            .add("allocs_mean", vfbench::mean(s.allocations))
            .add("allocs_p50", vfbench::percentile(s.allocations, 50))
            .add("allocs_max", vfbench::maximum(s.allocations))
            .add("draw_allocs_mean", vfbench::mean(s.drawAllocations))
            .add("allocating_frames_pct",
                 s.allocations.empty() ? 0.0 : 100.0 * static_cast<double>(allocating) / s.allocations.size())
            .add("allocating_decode_frames", static_cast<double>(s.allocatingDecoded))
            .add("allocating_prefetch_frames", static_cast<double>(s.allocatingPrefetched))
            .add("allocating_frames", static_cast<double>(allocating))
            .add("build_ms", s.buildMs)
            .add("first_frame_ms", s.firstMs)
            .add("build_first_ms", s.buildFirstMs)
            .add("fade_max_ms", s.fadeMaxMs)
            .add("fade_max_wall_ms", s.fadeMaxWallMs)
            .add("fade_frames_over_33ms", s.fadeFramesOver33);
    }
    vfbench::Report("scene_frames")
        .add("renderer", rendererKind.c_str())
        .add("seed", static_cast<double>(seed))
        .add("scene", "all")
        .add("frames", static_cast<double>(frames.size()))
        .add("finished", finished ? 1 : 0)
        .add("launch_ms", ms(launchNs))
        .add("load_average", loadAverage)
        .add("peak_rss_mb", vfbench::peakRssMb());
    return finished ? 0 : 1;
}
