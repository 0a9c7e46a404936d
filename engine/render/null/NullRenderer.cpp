/*
 * Stands in for a GPU renderer without drawing anything: it hands out texture names, logs draw
 * calls, counts texture binds and feeds shapes to the fill counter. State changes flush first, so
 * that pending quads are drawn under the state they were queued with. Scissors and render targets
 * are tracked in three places, namely this class's own stack or depth, the notes passed on through
 * the inherited calls, and the fill counter, and these must move together. The totals start again
 * at beginFrame.
 */
#include "engine/render/null/NullRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace detail {

// Owns one reference to its texture and points back at the renderer without owning it. The back
// pointer is cleared by detach when the renderer goes first, so a target may outlive it.
class NullRenderTarget : public RenderTarget {
public:
    NullRenderTarget(NullRenderer* renderer, Texture2D* texture) : m_renderer(renderer), m_texture(texture) {}
    ~NullRenderTarget() override {
        // Runs before the texture is released, because the renderer may still flush quads while it
        // takes the target off its lists.
        if (m_renderer) m_renderer->targetDestroyed(this);
        m_texture->release();
    }
    int pixelWidth() const override { return m_texture->getPixelsWide(); }
    int pixelHeight() const override { return m_texture->getPixelsHigh(); }
    Texture2D* texture() const override { return m_texture; }
    void detach() { m_renderer = nullptr; }

private:
    NullRenderer* m_renderer;
    Texture2D* m_texture;
};

}  // namespace detail

NullRenderer::NullRenderer() {
    m_targets.reserve(8);
    m_liveTargets.reserve(16);
    m_stencilMasks.reserve(8);
    // record stops at the same limit, so logging calls does not reallocate during a frame.
    m_calls.reserve(kRecordedCalls);
    m_white = makeTexture(1, 1);
    m_white->setCoverage(TextureCoverage::solid(1, 1));
}

NullRenderer::~NullRenderer() {
    // Pending quads are dropped, not drawn, since the renderer is being torn down.
    discardPending();
    // Targets still alive are owned by others; without this their destructors would call into a
    // dead renderer.
    for (RenderTarget* target : m_liveTargets)
        static_cast<detail::NullRenderTarget*>(target)->detach();
    safeRelease(m_white);
    m_white = nullptr;
    shutdownTextures();
}

Texture2D* NullRenderer::makeTexture(int width, int height) {
    auto* texture = new Texture2D(this, m_nextName++, width, height, true);
    // Setting m_bound directly, as below, leaves the bind count alone: drawing with the new
    // texture straight away adds no bind.
    track(texture);
    // An upload binds the texture on GL, so the bind accounting follows.
    m_bound = texture;
    return texture;
}

void NullRenderer::setViewport(int pixelWidth, int pixelHeight, const Rect& designArea) {
    // Queued quads belong to the old mapping and must go out before it changes.
    flush();
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_designArea = designArea;
    noteScreenArea(designArea);
    m_fill.setScreen(pixelWidth, pixelHeight, designArea);
}

void NullRenderer::beginFrame(const Color4F& /*clearColor*/) {
    resetStats();
    m_calls.clear();
    // With nothing bound, the first draw of the frame counts as a bind even if it uses the last
    // frame's texture.
    m_bound = nullptr;
    m_fill.reset();
}

void NullRenderer::endFrame() {
    flush();
    // Unbalanced calls are only reported; the open entries stay on their stacks into the next
    // frame.
    if (m_scissorDepth || m_stencilDepth || !m_targets.empty()) {
        logError("NullRenderer: frame ended with %zu scissors, %zu stencils and %zu render targets open",
                 m_scissorDepth, m_stencilDepth, m_targets.size());
    }
    ++m_frames;
}

Texture2D* NullRenderer::createTexture(const Image& image) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) {
        logError("NullRenderer: cannot make a texture of an empty image");
        return nullptr;
    }
    Texture2D* texture = makeTexture(image.getWidth(), image.getHeight());
    texture->setCoverage(TextureCoverage::measure(image));
    return texture;
}

bool NullRenderer::updateTexture(Texture2D* texture, const Image& image) {
    if (!texture || texture->getOwner() != this || image.getWidth() <= 0 || image.getHeight() <= 0) {
        logError("NullRenderer: cannot update texture x%p", static_cast<void*>(texture));
        return false;
    }
    // An atlas region shares its page with other pictures, so it takes its own path and skips the
    // resizing below.
    if (texture->isAtlasRegion()) return updateRegion(*texture, image);
    // Held quads of this texture go first, then the batch, so both are drawn before the size and
    // coverage change.
    emitHeldOf(*texture);
    flushBatch();
    texture->setSize(image.getWidth(), image.getHeight());
    // A render target's texture changes with every draw into it.
    const bool isTarget =
        std::any_of(m_liveTargets.begin(), m_liveTargets.end(),
                    [&](const RenderTarget* target) { return target->texture() == texture; });
    texture->setCoverage(isTarget ? TextureCoverage::unknown(image.getWidth(), image.getHeight())
                                  : TextureCoverage::measure(image));
    // A texture that already has a name keeps it; only one whose name is 0 gets a fresh one.
    if (texture->getName() == 0) texture->setName(m_nextName++);
    texture->setReportedUnusable(false);
    m_bound = texture;
    return true;
}

void NullRenderer::setTextureAntiAlias(Texture2D* texture, bool smooth) {
    if (!texture) return;
    // Only regions of this renderer go through the atlas path; other textures just have their flag
    // set.
    if (texture->isAtlasRegion() && texture->getOwner() == this) {
        setRegionAntiAlias(*texture, smooth);
        return;
    }
    texture->setAntiAliasFlag(smooth);
}

void NullRenderer::reloadAfterContextLoss() {
    // Nothing is lost without GL; only the bind accounting starts over, as on GL.
    m_bound = nullptr;
}

void NullRenderer::pushScissor(const Rect& worldRect) {
    flush();
    ++m_scissorDepth;
    pushDrawnScissor(worldRect);
    m_fill.pushScissor(worldRect);
}

void NullRenderer::popScissor() {
    if (m_scissorDepth == 0) {
        logError("NullRenderer: popScissor without a scissor");
        return;
    }
    flush();
    --m_scissorDepth;
    popDrawnScissor();
    m_fill.popScissor();
}

void NullRenderer::beginStencilMask(bool inverted) {
    // The fill counter is not told about stencils, because it counts pixels before any stencil
    // test.
    flush();
    ++m_stencilDepth;
    m_stencilMasks.push_back(true);
    noteStencilMask(inverted);
}

void NullRenderer::beginStencilContent() {
    if (m_stencilDepth == 0) {
        logError("NullRenderer: beginStencilContent without a mask");
        return;
    }
    flush();
    // The flag is true while a mask is being drawn and false for its content; only the innermost
    // level changes.
    m_stencilMasks.back() = false;
    noteStencilContent();
}

void NullRenderer::endStencil() {
    if (m_stencilDepth == 0) {
        logError("NullRenderer: endStencil without a mask");
        return;
    }
    flush();
    --m_stencilDepth;
    m_stencilMasks.pop_back();
    noteStencilEnd();
}

std::unique_ptr<RenderTarget> NullRenderer::createRenderTarget(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logError("NullRenderer: cannot make a %dx%d render target", pixelWidth, pixelHeight);
        return nullptr;
    }
    auto target = std::make_unique<detail::NullRenderTarget>(this, makeTexture(pixelWidth, pixelHeight));
    // This list holds plain pointers to targets the caller owns; each target removes itself when
    // it is destroyed.
    m_liveTargets.push_back(target.get());
    return target;
}

void NullRenderer::targetDestroyed(RenderTarget* target) {
    std::erase(m_liveTargets, target);
    if (std::find(m_targets.begin(), m_targets.end(), target) != m_targets.end()) {
        logError("NullRenderer: render target x%p destroyed while drawn into", static_cast<void*>(target));
        // Flushing comes before the target leaves the stacks, so that pending quads still find it
        // open.
        flush();
        std::erase(m_targets, target);
        dropDrawnTarget(target);
        m_fill.endSurface();
    }
}

void NullRenderer::beginRenderTarget(RenderTarget* target, const Rect& designArea) {
    if (!target) {
        logError("NullRenderer: beginRenderTarget without a target");
        return;
    }
    // Queued quads belong to the surface below and must be drawn before the new one is pushed.
    flush();
    m_targets.push_back(target);
    pushDrawnTarget(target, designArea);
    m_fill.beginSurface(target->pixelWidth(), target->pixelHeight(), designArea);
}

void NullRenderer::clearRenderTarget(const Color4F& color) {
    flush();
    // Without an open target the call still flushes but notes no clear.
    if (!m_targets.empty()) noteTargetCleared(color);
}

void NullRenderer::endRenderTarget() {
    if (m_targets.empty()) {
        logError("NullRenderer: endRenderTarget without a target");
        return;
    }
    // The last quads belong to this target, so they go out before it is popped.
    flush();
    m_targets.pop_back();
    popDrawnTarget();
    m_fill.endSurface();
}

bool NullRenderer::readPixels(Image& out) {
    flush();
    int width = m_targets.empty() ? m_pixelWidth : m_targets.back()->pixelWidth();
    int height = m_targets.empty() ? m_pixelHeight : m_targets.back()->pixelHeight();
    if (width <= 0 || height <= 0) {
        logError("NullRenderer: readPixels with no viewport");
        return false;
    }
    // The picture is all zero bytes, four per pixel: 2 x 3 pixels take 24. The cast comes first so
    // that the product is computed in size_t, not int.
    std::vector<uint8_t> blank(static_cast<size_t>(width) * height * 4, 0);
    return out.initWithRawData(blank.data(), width, height, true);
}

bool NullRenderer::isDrawable(Texture2D& /*texture*/) const {
    return true;
}

void NullRenderer::appendQuads(const Quad* quads, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        // Corners must walk round the edge. In the order bl, br, tl, tr a unit square would cross
        // itself and its shoelace terms 1 and -1 would cancel to an area of 0.
        const Vec2 corners[] = {q.bl.position, q.br.position, q.tr.position, q.tl.position};
        m_fill.addPolygon(corners, 4);
    }
}

void NullRenderer::bind(Texture2D* texture) {
    // Only changes count: drawing with textures A, A, B, A from an unbound state makes three
    // binds.
    if (texture == m_bound) return;
    m_bound = texture;
    ++mutableStats().textureBinds;
}

void NullRenderer::record(const detail::BatchKey& key, uint32_t quads, uint32_t indices) {
    bind(key.texture);
    // Binds are counted before this check, so the statistics stay right after the log is full.
    if (m_calls.size() == kRecordedCalls) return;
    m_calls.push_back({key.texture->getName(), key.blend, key.shader, key.alphaThreshold, quads, indices});
}

void NullRenderer::drawBatch(const detail::BatchKey& key, size_t quadCount) {
    // Adds no fill, since appendQuads measures quads; drawIndexed below has to measure its own
    // triangles.
    record(key, static_cast<uint32_t>(quadCount), 0);
}

void NullRenderer::drawIndexed(const detail::BatchKey& key, const V2F_C4B_T2F* vertices,
                               size_t /*vertexCount*/, const uint16_t* indices, size_t indexCount) {
    record(key, 0, static_cast<uint32_t>(indexCount));
    // Takes whole triples only: 7 indices give two triangles and the last index is ignored.
    // Writing the test as i + 2 avoids unsigned underflow when there are fewer than two indices.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const Vec2 corners[] = {vertices[indices[i]].position, vertices[indices[i + 1]].position,
                                vertices[indices[i + 2]].position};
        m_fill.addPolygon(corners, 3);
    }
}

bool NullRenderer::allocateAtlasPage(Texture2D& page) {
    // Draws the pending batch before the page gets its storage and becomes the bound texture.
    flushBatch();
    if (page.getName() == 0) page.setName(m_nextName++);
    m_bound = &page;
    return true;
}

bool NullRenderer::uploadAtlasPixels(Texture2D& page, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                     const uint8_t* /*rgba*/) {
    // The pending batch may show the page's old pixels; held quads show live pictures, which keep theirs.
    flushBatch();
    m_bound = &page;
    return true;
}

void NullRenderer::freeTextureHandle(Texture2D& texture) {
    // Forgetting the pointer matters because a later texture could be allocated at the same
    // address and would then pass for one already bound.
    if (m_bound == &texture) m_bound = nullptr;
}

}  // namespace engine
