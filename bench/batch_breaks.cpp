// Batch breaks: plays the chain as scene_frames does, on the null renderer, and lists for each scene
// the distinct draw-call sequences of its frames with more calls than --min-calls: per call, what it
// drew (atlas page or standalone texture, and the pictures given for it) and its blend and shader.
// Also the most atlas pages and twins each scene saw. With --fill 1 it lists instead, for each scene's
// frame of most overdraw, the pixels each picture filled (over the screen's pixels), the most first.
// A debugging aid for finding what splits a scene's batches or fills its screen; it times nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "autoplay/RunDriver.h"
#include "autoplay/SceneReader.h"
#include "common/BenchRenderer.h"
#include "common/GameRun.h"
#include "desktop/services/DesktopAdHost.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"

namespace {

// Forwards everything to the null renderer, noting which texture each submission gave and which
// draw call it ended up in.
class TracingRenderer : public engine::Renderer {
public:
    // One submission as the tracer saw it. The texture is not owned, and it is null just for fill
    // let go by a change of state; a draw given no texture records the white one instead.
    struct Submission {
        engine::Texture2D* texture = nullptr;
        uint32_t call = 0;   // index of the draw call that drew it
        double pixels = 0.;  // what it filled, render targets included
    };

    // Keeps a reference to the inner renderer, which must outlive the tracer.
    explicit TracingRenderer(engine::NullRenderer& inner) : m_inner(inner) {}

    const std::vector<Submission>& submissions() const { return m_submissions; }

    void setViewport(int w, int h, const engine::Rect& area) override { m_inner.setViewport(w, h, area); }
    void beginFrame(const engine::Color4F& clear) override {
        // The list covers one frame: it can be read after endFrame, until the next beginFrame
        // empties it.
        m_submissions.clear();
        m_inner.beginFrame(clear);
    }
    void endFrame() override {
        // Ending the frame can still fill pixels from quads held back, so that fill is added to
        // the same frame's list.
        released([&] { m_inner.endFrame(); });
    }
    void flush() override {
        released([&] { m_inner.flush(); });
    }
    const engine::RenderStats& stats() const override { return m_inner.stats(); }
    engine::Texture2D* createTexture(const engine::Image& image) override {
        return m_inner.createTexture(image);
    }
    engine::Texture2D* createPackedTexture(const engine::Image& image) override {
        return m_inner.createPackedTexture(image);
    }
    bool updateTexture(engine::Texture2D* texture, const engine::Image& image) override {
        return m_inner.updateTexture(texture, image);
    }
    engine::Texture2D* whiteTexture() override { return m_inner.whiteTexture(); }
    void setTextureAntiAlias(engine::Texture2D* texture, bool smooth) override {
        m_inner.setTextureAntiAlias(texture, smooth);
    }
    void reloadAfterContextLoss() override { m_inner.reloadAfterContextLoss(); }
    void drawQuads(const engine::Quad* quads, size_t count, engine::Texture2D* texture,
                   const engine::BlendFunc& blend, engine::ShaderKind shader, float threshold) override {
        // The fill counter only tells a running total, so a submission's share is the difference
        // around the call: 1000 before and 1600 after gives 600. Earlier quads let go by this call
        // are part of that share.
        const double before = m_inner.pixelsFilled();
        m_inner.drawQuads(quads, count, texture, blend, shader, threshold);
        // The pending batch is drawn later, as call number drawCalls.
        m_submissions.push_back({texture ? texture : m_inner.whiteTexture(), m_inner.stats().drawCalls,
                                 m_inner.pixelsFilled() - before});
    }
    void drawTriangles(const engine::V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, engine::Texture2D* texture,
                       const engine::BlendFunc& blend) override {
        const double before = m_inner.pixelsFilled();
        m_inner.drawTriangles(vertices, vertexCount, indices, indexCount, texture, blend);
        // Triangles are counted as a draw call by the time the inner call returns, so the index is
        // one less than the count: if it went from 4 to 5, this was call 4. Quads above use the
        // count itself because their batch is still pending.
        m_submissions.push_back({texture ? texture : m_inner.whiteTexture(), m_inner.stats().drawCalls - 1,
                                 m_inner.pixelsFilled() - before});
    }
    void pushScissor(const engine::Rect& rect) override {
        released([&] { m_inner.pushScissor(rect); });
    }
    void popScissor() override { m_inner.popScissor(); }
    void beginStencilMask(bool inverted) override {
        released([&] { m_inner.beginStencilMask(inverted); });
    }
    void beginStencilContent() override { m_inner.beginStencilContent(); }
    void endStencil() override { m_inner.endStencil(); }
    bool drawsStencilMask() const override { return m_inner.drawsStencilMask(); }
    std::unique_ptr<engine::RenderTarget> createRenderTarget(int w, int h) override {
        return m_inner.createRenderTarget(w, h);
    }
    void beginRenderTarget(engine::RenderTarget* target, const engine::Rect& area) override {
        released([&] { m_inner.beginRenderTarget(target, area); });
    }
    void clearRenderTarget(const engine::Color4F& color) override { m_inner.clearRenderTarget(color); }
    void endRenderTarget() override { m_inner.endRenderTarget(); }
    bool readPixels(engine::Image& out) override { return m_inner.readPixels(out); }

private:
    // Large quads wait for the next submission or change of state; what they fill when a change of
    // state lets them go counts as a submission of no texture. (Those a submission lets go count
    // with it.)
    template <typename Call>
    void released(Call call) {
        // Runs the change of state between two readings of the fill counter. When the total has
        // not moved, nothing was held back and no entry is added.
        const double before = m_inner.pixelsFilled();
        call();
        if (m_inner.pixelsFilled() > before)
            m_submissions.push_back({nullptr, m_inner.stats().drawCalls, m_inner.pixelsFilled() - before});
    }

    engine::NullRenderer& m_inner;
    std::vector<Submission> m_submissions;
};

// Names a texture for the listings, testing the special cases in order: null must come first
// because the size is read from the texture next. A texture with a source path gives the path and
// size, one without gives its size as a memory texture.
std::string describe(const engine::Texture2D* texture, engine::NullRenderer& inner) {
    if (!texture) return "(quads held back, let go by a change of state)";
    char size[48];
    // The longest text, two full-length ints with the x and the suffix, is 30 characters, so it
    // fits the buffer.
    std::snprintf(size, sizeof size, "%dx%d%s", texture->getPixelsWide(), texture->getPixelsHigh(),
                  texture->isAntiAlias() ? "" : " aliased");
    if (texture == inner.whiteTexture()) return "white";
    if (!texture->getSourcePath().empty()) {
        const std::string& path = texture->getSourcePath();
        const size_t content = path.find("Content/");
        // Drops what stands before the content folder, so /a/Content/b.png at 64 by 32 reads
        // "Content/b.png 64x32". A path without that folder is kept whole.
        return (content != std::string::npos ? path.substr(content) : path) + " " + size;
    }
    return std::string("(memory ") + size + ")";
}

// Turns a recorded call into one line: its target, blend factors, and marks for alpha test and
// triangles. A recorded call holds just the texture's number, so the live textures are searched
// for it; if none has that number, the plain "texture N" stays. An atlas page shows its number,
// since the pictures on it are listed separately from the submissions.
std::string callText(const engine::NullRenderer::DrawCall& call, engine::NullRenderer& inner) {
    std::string target = "texture " + std::to_string(call.texture);
    for (const engine::Texture2D* texture : inner.liveTextures()) {
        if (texture->getName() != call.texture) continue;
        if (texture->isAtlasPage())
            target = std::string("page ") + std::to_string(call.texture) +
                     (texture->isAntiAlias() ? "" : " aliased");
        else
            target = describe(texture, inner);
        break;
    }
    char state[96];
    std::snprintf(state, sizeof state, " blend %u/%u%s", call.blend.src, call.blend.dst,
                  call.shader == engine::ShaderKind::TextureAlphaTest ? " alpha-test" : "");
    return target + state + (call.quads ? "" : " triangles");
}

// The key under which a frame's figures are grouped: the class of the game layer, or of the scene
// when there is no layer, or an empty name when no scene is running.
std::string layerName(engine::Scene* scene) {
    engine::Node* layer = SceneReader::gameLayer(scene);
    return layer ? layer->getClassName() : (scene ? scene->getClassName() : "");
}

}  // namespace

int main(int argc, char** argv) {
    long seed = 7;
    uint32_t minCalls = 13;
    // 54000 frames, which is 15 minutes of play at 60 frames a second.
    int64_t frameLimit = 60 * 60 * 15;
    bool fill = false;
    int width = 1024;
    int height = 768;
    // Options are read in pairs, so a last name without a value is ignored, and so is an unknown
    // name together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seed")) seed = std::atol(argv[i + 1]);
        if (!std::strcmp(argv[i], "--fill")) fill = std::atoi(argv[i + 1]) != 0;
        if (!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return 2;
        if (!std::strcmp(argv[i], "--min-calls")) minCalls = static_cast<uint32_t>(std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--max-frames")) frameLimit = std::atoll(argv[i + 1]);
    }
    auto bench = vfbench::BenchRenderer::create("null");
    if (!bench) return 1;
    // The cast is unchecked and relies on the kind asked for above being "null"; another kind
    // would make it invalid.
    auto& inner = static_cast<engine::NullRenderer&>(*bench->renderer());
    TracingRenderer tracer(inner);
    engine::Director* director = engine::Director::getInstance();
    // From here the game draws through the tracer, while the recorded calls, atlas and fill are
    // read from the inner renderer directly.
    director->setRenderer(&tracer);

    // scene -> listing -> frames that drew it
    std::map<std::string, std::map<std::string, int>> listings;
    std::map<std::string, std::pair<size_t, size_t>> atlasSizes;  // scene -> most pages, twins
    struct WorstFill {
        // Below any real overdraw, so a scene's first frame that is not a fade is taken even if it
        // fills nothing.
        double overdraw = -1.;
        int64_t frame = 0;
        std::vector<std::pair<double, std::string>> pictures;  // overdraw, what drew it
        std::vector<std::pair<double, std::string>> large;     // submissions of a twentieth or more, in order
    };
    std::map<std::string, WorstFill> worstFill;
    bool finished = false;
    {
        // The run lives in this block so that the game is torn down while the tracer is still the
        // director's renderer.
        vfbench::GameRun run(&tracer, seed, width, height);
        if (!run.launch()) return 1;
        RunDriver driver(run.options().runSettings());
        DesktopAdHost* ads = DesktopAdHost::getInstance();
        for (int64_t n = 0; n < frameLimit && !director->isEnded(); ++n) {
            // The order matters: the driver acts, ads tick, the director runs a frame, and the
            // figures are read before the driver looks at the result.
            driver.beforeFrame(run);
            ads->tick();
            director->mainLoop();
            engine::Scene* scene = director->getRunningScene();
            // Frames of a fade are left out of both the fill and the call listings, but they still
            // count towards the atlas maximums.
            const bool fading = dynamic_cast<engine::TransitionFade*>(scene) != nullptr;
            const auto& calls = inner.recordedCalls();
            auto& sizes = atlasSizes[layerName(scene)];
            sizes.first = std::max(sizes.first, inner.atlas().pageCount());
            sizes.second = std::max(sizes.second, inner.atlas().twinCount());
            const double screen = static_cast<double>(width) * height;
            WorstFill& worst = worstFill[layerName(scene)];
            // Overdraw is pixels filled over pixels on the screen: at 1024 by 768, 1966080 filled
            // pixels give 2.5. The strict comparison keeps the earliest of equal frames.
            if (fill && !fading && inner.pixelsFilled() / screen > worst.overdraw) {
                std::map<std::string, double> byPicture;
                worst.large.clear();
                for (const auto& s : tracer.submissions()) {
                    // Submissions with the same description are added together here, while the
                    // large ones below stay separate and in order. Text is stored rather than
                    // texture pointers, so the result can be printed after the game is gone.
                    byPicture[describe(s.texture, inner)] += s.pixels / screen;
                    if (s.pixels / screen >= 0.05)
                        worst.large.emplace_back(s.pixels / screen, describe(s.texture, inner));
                }
                worst.overdraw = inner.pixelsFilled() / screen;
                worst.frame = n;
                worst.pictures.clear();
                for (const auto& [picture, overdraw] : byPicture)
                    worst.pictures.emplace_back(overdraw, picture);
                // Sorting through reverse iterators puts the largest overdraw first.
                std::sort(worst.pictures.rbegin(), worst.pictures.rend());
            }
            // A frame with exactly minCalls calls is listed too.
            if (!fill && !fading && calls.size() >= minCalls) {
                std::string listing;
                for (size_t i = 0; i < calls.size(); ++i) {
                    listing += "  " + std::to_string(i) + ": " + callText(calls[i], inner) + "\n";
                    std::vector<const engine::Texture2D*> given;
                    for (const auto& s : tracer.submissions()) {
                        // Drops a texture only when it repeats the one just before: A, A, B, A is
                        // listed as A, B, A, which shows where the drawing switched.
                        if (s.call == i && (given.empty() || given.back() != s.texture))
                            given.push_back(s.texture);
                    }
                    for (const engine::Texture2D* texture : given)
                        listing += "      " + describe(texture, inner) + "\n";
                }
                // The whole text is the key, so frames drawn alike share one entry and raise its
                // count; a difference in any line starts another.
                ++listings[layerName(scene)][listing];
            }
            driver.afterFrame();
            if (driver.shouldStop()) {
                // Only a stop by the driver can set this. Reaching the frame limit or the
                // director's end leaves it false, and the program then returns 1.
                finished = !driver.finish(stderr);
                break;
            }
        }
    }
    // The tracer is destroyed before bench, so the director must be given the bench's own renderer
    // back first.
    director->setRenderer(bench->renderer());
    if (fill) {
        for (const auto& [scene, worst] : worstFill) {
            // Entries are made for each scene met, fades included; those that never had a frame
            // measured still hold -1 and are passed over.
            if (worst.overdraw < 0.) continue;
            std::printf("== %s: overdraw %.2f at frame %lld\n", scene.c_str(), worst.overdraw,
                        static_cast<long long>(worst.frame));
            for (const auto& [overdraw, picture] : worst.pictures)
                std::printf("  %.3f %s\n", overdraw, picture.c_str());
            std::printf("  drawn in this order, of a twentieth of the screen or more:\n");
            for (const auto& [overdraw, picture] : worst.large)
                std::printf("    %.3f %s\n", overdraw, picture.c_str());
        }
        return finished ? 0 : 1;
    }
    for (const auto& [scene, sizes] : atlasSizes)
        std::printf("== %s: at most %zu atlas pages, %zu twins\n", scene.c_str(), sizes.first, sizes.second);
    for (const auto& [scene, byListing] : listings) {
        // Listings come out in the order of their text, not by count or by when they were first
        // seen.
        for (const auto& [listing, count] : byListing)
            std::printf("== %s: %d frames\n%s", scene.c_str(), count, listing.c_str());
    }
    return finished ? 0 : 1;
}
