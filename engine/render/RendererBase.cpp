#include "engine/render/RendererBase.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine::detail {
namespace {

// The factors GLES 2.0 accepts; anything else would raise a GL error and draw garbage.
bool isBlendFactor(uint32_t factor, bool isSource) {
    if (factor <= 1) return true;
    if (factor >= 0x0300 && factor <= 0x0307) return true;
    if (factor == 0x0308) return isSource;  // GL_SRC_ALPHA_SATURATE
    return factor >= 0x8001 && factor <= 0x8004;
}

// Field by field rather than a copy of the whole quad and a second pass over its UVs: compilers turn
// the copy into a string move, which costs more than the mapping itself.
void mapVertex(const V2F_C4B_T2F& in, V2F_C4B_T2F& out, const Texture2D& region) {
    out.position = in.position;
    out.color = in.color;
    out.u = in.u;
    out.v = in.v;
    region.mapToPage(out.u, out.v);
}

void mapQuad(const Quad& in, Quad& out, const Texture2D& region) {
    mapVertex(in.bl, out.bl, region);
    mapVertex(in.br, out.br, region);
    mapVertex(in.tl, out.tl, region);
    mapVertex(in.tr, out.tr, region);
}

void mapQuadInPlace(Quad& quad, const Texture2D& region) {
    region.mapToPage(quad.bl.u, quad.bl.v);
    region.mapToPage(quad.br.u, quad.br.v);
    region.mapToPage(quad.tl.u, quad.tl.v);
    region.mapToPage(quad.tr.u, quad.tr.v);
}

}  // namespace

RendererBase::RendererBase() {
    m_textures.reserve(256);
    m_drawnTargets.reserve(8);
    m_drawnScissors.reserve(16);
    m_mappedQuads.resize(kMappedQuads);
    m_mappedVertices.reserve(kMappedQuads * 4);
}

RendererBase::~RendererBase() {
    // Backends have freed every handle already; only make sure nothing points back here.
    for (Texture2D* texture : m_textures)
        texture->detach();
}

void RendererBase::track(Texture2D* texture) {
    m_textures.push_back(texture);
}

void RendererBase::textureDestroyed(Texture2D* texture) {
    // A region's texels stay on its page until a new picture overwrites them, which flushes first.
    if (texture->isAtlasRegion()) {
        flushIfGiven(*texture);
        m_atlas.remove(*texture);
        return;
    }
    auto it = std::find(m_textures.begin(), m_textures.end(), texture);
    if (it == m_textures.end()) return;
    // A dying texture must not stay in a batch waiting to be drawn.
    if (m_pendingQuads > 0 && m_pendingKey.texture == texture) flush();
    if (m_lastPage == texture) m_lastPage = nullptr;
    freeTextureHandle(*texture);
    m_textures.erase(it);
}

void RendererBase::shutdownTextures() {
    TextureCache::getInstance()->rendererDestroyed(this);
    m_pendingQuads = 0;
    m_atlas.shutdown();
    for (Texture2D* texture : m_textures) {
        freeTextureHandle(*texture);
        texture->detach();
    }
    m_textures.clear();
}

Texture2D* RendererBase::createPackedTexture(const Image& image) {
    if (!TextureAtlas::fits(image.getWidth(), image.getHeight())) return createTexture(image);
    auto* texture = new Texture2D(this, 0, image.getWidth(), image.getHeight(), true);
    if (m_atlas.place(*texture, image)) return texture;
    texture->release();
    return createTexture(image);
}

Texture2D* RendererBase::createAtlasPage(int size, bool smooth) {
    auto* page = new Texture2D(this, 0, size, size, true);
    page->markAtlasPage();
    page->setAntiAliasFlag(smooth);
    if (!allocateAtlasPage(*page)) {
        page->release();
        return nullptr;
    }
    track(page);
    return page;
}

bool RendererBase::makeStandalone(Texture2D& region, const Image& image) {
    m_atlas.remove(region);
    if (!updateTexture(&region, image)) return false;
    track(&region);
    return true;
}

void RendererBase::resetStats() {
    m_stats = RenderStats{};
    m_atlas.newFrame();
}

void RendererBase::flushIfGiven(const Texture2D& texture) {
    if (m_pendingQuads > 0 && m_pendingGiven.texture == &texture) flush();
}

bool RendererBase::updateRegion(Texture2D& region, const Image& image) {
    flushIfGiven(region);
    if (image.getWidth() == region.getPixelsWide() && image.getHeight() == region.getPixelsHigh())
        return m_atlas.redraw(region, image);
    if (!TextureAtlas::fits(image.getWidth(), image.getHeight())) return makeStandalone(region, image);
    Image old;
    const bool hadOld = region.loadSourceImage(old);
    m_atlas.remove(region);
    if (m_atlas.place(region, image)) return true;
    // No page can take it: keep what it showed where that is still possible.
    if (hadOld) m_atlas.place(region, old);
    return false;
}

void RendererBase::setRegionAntiAlias(Texture2D& region, bool smooth) {
    flushIfGiven(region);
    if (region.getAtlasPage()->isAntiAlias() == smooth) {
        region.setAntiAliasFlag(smooth);
        return;
    }
    Image image;
    if (!region.loadSourceImage(image)) {
        logError("Renderer: cannot move picture '%s' to a page of the other filter; it keeps its filter",
                 region.getSourcePath().c_str());
        return;
    }
    m_atlas.remove(region);
    region.setAntiAliasFlag(smooth);
    if (!m_atlas.place(region, image) && !makeStandalone(region, image))
        logError("Renderer: picture '%s' could not be placed again", region.getSourcePath().c_str());
}

void RendererBase::reloadAtlas() {
    const TextureAtlas::ReloadLosses losses = m_atlas.reload();
    if (losses.pagesNotMade > 0)
        logError("Renderer: %zu atlas pages could not be made again; their %zu pictures stay blank",
                 losses.pagesNotMade, losses.picturesOnPagesNotMade);
    if (losses.picturesWithoutSource > 0)
        logError("Renderer: %zu atlas pictures have nothing to reload from", losses.picturesWithoutSource);
    if (losses.picturesNotWritten > 0)
        logError("Renderer: %zu atlas pictures could not be written back to their page",
                 losses.picturesNotWritten);
}

bool RendererBase::prepareKey(Texture2D* texture, const BlendFunc& blend, ShaderKind shader, float threshold,
                              BatchKey& key, const Texture2D*& map) {
    map = nullptr;
    key.texture = texture ? texture : whiteTexture();
    if (key.texture && key.texture->isAtlasRegion()) {
        map = key.texture;
        key.texture = key.texture->getAtlasPage();
    } else if (key.texture && key.texture == whiteTexture()) {
        // Untextured quads take the white texel of the page being drawn (or drawn last), so colour
        // layers between pictures of one page do not split its batch.
        Texture2D* page = m_pendingQuads > 0 ? m_pendingKey.texture : m_lastPage;
        const Texture2D* white = m_atlas.whiteOn(page);
        if (white && isDrawable(*page)) {
            map = white;
            key.texture = page;
        }
    }
    if (!key.texture) return false;
    if (!isDrawable(*key.texture)) {
        if (!key.texture->wasReportedUnusable()) {
            logError("Renderer: texture x%p (%dx%d) has no usable handle; its quads are skipped",
                     static_cast<void*>(key.texture), key.texture->getPixelsWide(),
                     key.texture->getPixelsHigh());
            key.texture->setReportedUnusable(true);
        }
        return false;
    }
    key.blend = blend;
    if (!isBlendFactor(blend.src, true) || !isBlendFactor(blend.dst, false)) {
        if (!m_reportedBadBlend) {
            logError("Renderer: invalid blend factors 0x%x/0x%x; using premultiplied alpha", blend.src,
                     blend.dst);
            m_reportedBadBlend = true;
        }
        key.blend = BlendFunc::alphaPremultiplied();
    }
    key.shader = shader;
    // The threshold means nothing to the plain shader, so it must not split batches there.
    key.alphaThreshold = shader == ShaderKind::TextureAlphaTest ? threshold : 0.f;
    if (map && key.texture != m_pendingKey.texture && m_pendingQuads > 0) {
        if (const Texture2D* twin = twinForPending(*map, key)) {
            map = twin;
            key.texture = twin->getAtlasPage();
        }
    }
    return true;
}

const Texture2D* RendererBase::twinForPending(const Texture2D& map, const BatchKey& key) {
    Texture2D* page = m_pendingKey.texture;
    // Only a break by the page alone is worth a copy; other state splits the batch anyway.
    if (!page->isAtlasPage() || key.blend != m_pendingKey.blend || key.shader != m_pendingKey.shader ||
        key.alphaThreshold != m_pendingKey.alphaThreshold) {
        return nullptr;
    }
    if (const Texture2D* twin = m_atlas.twinOn(map, page)) return twin;
    return m_atlas.noteBreak(map, *page);
}

void RendererBase::drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                             ShaderKind shader, float alphaThreshold) {
    if (!m_drawnTargets.empty() && quads) noteDrawnQuads(quads, count);
    // One more quad for the pending batch, given what it was given: the common case of a sprite.
    if (count == 1 && quads && m_pendingQuads > 0 && m_pendingQuads < kMaxBatchQuads &&
        texture == m_pendingGiven.texture && shader == m_pendingGiven.shader &&
        alphaThreshold == m_pendingGiven.alphaThreshold && blend == m_pendingGiven.blend) {
        if (m_pendingMap) {
            Quad mapped;
            mapQuad(*quads, mapped, *m_pendingMap);
            appendQuads(&mapped, 1);
        } else {
            appendQuads(quads, 1);
        }
        ++m_pendingQuads;
        return;
    }
    batchQuads(quads, count, texture, blend, shader, alphaThreshold);
}

void RendererBase::appendMapped(const Quad* quads, size_t count) {
    if (!m_pendingMap) {
        appendQuads(quads, count);
        m_pendingQuads += count;
        return;
    }
    // Through a buffer of fixed size, so frames drawing more quads than before do not allocate.
    while (count > 0) {
        const size_t n = std::min(count, m_mappedQuads.size());
        for (size_t i = 0; i < n; ++i)
            mapQuad(quads[i], m_mappedQuads[i], *m_pendingMap);
        appendQuads(m_mappedQuads.data(), n);
        m_pendingQuads += n;
        quads += n;
        count -= n;
    }
}

// Kept apart so the one-quad path above stays a leaf without this part's register saves.
void RendererBase::batchQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                              ShaderKind shader, float alphaThreshold) {
    if (count == 0) return;
    if (!quads) {
        logError("Renderer: drawQuads given no quads for a count of %zu", count);
        return;
    }
    if (!joinBatch(texture, blend, shader, alphaThreshold)) return;
    while (count > 0) {
        if (m_pendingQuads == kMaxBatchQuads) flush();
        size_t n = std::min(count, kMaxBatchQuads - m_pendingQuads);
        appendMapped(quads, n);
        quads += n;
        count -= n;
    }
}

bool RendererBase::joinBatch(Texture2D* texture, const BlendFunc& blend, ShaderKind shader,
                             float alphaThreshold) {
    // Quads given what the pending batch was given need no new checks: anything that could change
    // their outcome (a target, an upload, a dying texture, a lost context) flushes the batch first.
    const BatchKey given{texture, blend, shader, alphaThreshold};
    if (m_pendingQuads > 0 && given == m_pendingGiven) return true;
    BatchKey key;
    const Texture2D* map = nullptr;
    if (!prepareKey(texture, blend, shader, alphaThreshold, key, map)) return false;
    if (m_pendingQuads > 0 && !(key == m_pendingKey)) flush();
    m_pendingKey = key;
    m_pendingGiven = given;
    m_pendingMap = map;
    return true;
}

Quad& RendererBase::beginQuad(Texture2D* texture, const BlendFunc& blend) {
    // The common case, as in drawQuads: one more quad for the pending batch.
    if (m_pendingQuads > 0 && m_pendingQuads < kMaxBatchQuads && texture == m_pendingGiven.texture &&
        m_pendingGiven.shader == ShaderKind::TextureColor && m_pendingGiven.alphaThreshold == 0.f &&
        blend == m_pendingGiven.blend) {
        m_slotInBatch = true;
        return pendingSlot();
    }
    m_slotInBatch = joinBatch(texture, blend, ShaderKind::TextureColor, 0.f);
    if (!m_slotInBatch) return m_droppedQuad;
    if (m_pendingQuads == kMaxBatchQuads) flush();
    return pendingSlot();
}

void RendererBase::commitQuad() {
    Quad& quad = m_slotInBatch ? pendingSlot() : m_droppedQuad;
    if (!m_drawnTargets.empty()) noteDrawnQuads(&quad, 1);
    if (!m_slotInBatch) return;
    m_slotInBatch = false;
    if (m_pendingMap) mapQuadInPlace(quad, *m_pendingMap);
    slotFilled(quad);
    ++m_pendingQuads;
}

void RendererBase::drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                                 size_t indexCount, Texture2D* texture, const BlendFunc& blend) {
    if (indexCount == 0) return;
    if (!vertices || !indices || indexCount % 3 != 0 || vertexCount > kMaxBatchVertices ||
        indexCount > kMaxBatchIndices) {
        logError("Renderer: drawTriangles given a malformed mesh (%zu vertices, %zu indices)", vertexCount,
                 indexCount);
        return;
    }
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logError("Renderer: drawTriangles index %u is past its %zu vertices", indices[i], vertexCount);
            return;
        }
    }
    BatchKey key;
    const Texture2D* map = nullptr;
    if (!prepareKey(texture, blend, ShaderKind::TextureColor, 0.f, key, map)) return;
    if (!m_drawnTargets.empty()) noteDrawnVertices(vertices, vertexCount);
    flush();
    if (map) {
        m_mappedVertices.assign(vertices, vertices + vertexCount);
        for (V2F_C4B_T2F& v : m_mappedVertices)
            map->mapToPage(v.u, v.v);
        vertices = m_mappedVertices.data();
    }
    drawIndexed(key, vertices, vertexCount, indices, indexCount);
    if (key.texture->isAtlasPage()) m_lastPage = key.texture;
    ++m_stats.drawCalls;
    m_stats.vertices += static_cast<uint32_t>(vertexCount);
}

void RendererBase::pushDrawnTarget(RenderTarget* target, const Rect& designArea) {
    m_drawnTargets.push_back({target, designArea});
}

void RendererBase::popDrawnTarget() {
    if (m_drawnTargets.empty()) return;
    // Scissors left open inside it end with it, as on GL.
    const size_t depth = m_drawnTargets.size();
    std::erase_if(m_drawnScissors, [&](const DrawnScissor& scissor) { return scissor.depth >= depth; });
    m_drawnTargets.pop_back();
}

void RendererBase::pushDrawnScissor(const Rect& worldRect) {
    const size_t depth = m_drawnTargets.size();
    float x0 = std::min(worldRect.getMinX(), worldRect.getMaxX());
    float y0 = std::min(worldRect.getMinY(), worldRect.getMaxY());
    float x1 = std::max(worldRect.getMinX(), worldRect.getMaxX());
    float y1 = std::max(worldRect.getMinY(), worldRect.getMaxY());
    if (!m_drawnScissors.empty() && m_drawnScissors.back().depth == depth) {
        const Rect& outer = m_drawnScissors.back().rect;
        x0 = std::max(x0, outer.getMinX());
        y0 = std::max(y0, outer.getMinY());
        x1 = std::min(x1, outer.getMaxX());
        y1 = std::min(y1, outer.getMaxY());
    }
    m_drawnScissors.push_back({Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)), depth});
}

void RendererBase::popDrawnScissor() {
    if (!m_drawnScissors.empty()) m_drawnScissors.pop_back();
}

void RendererBase::dropDrawnTarget(const RenderTarget* target) {
    std::erase_if(m_drawnTargets, [&](const DrawnTarget& drawn) { return drawn.target == target; });
}

void RendererBase::noteTargetCleared(const Color4F& color) {
    if (m_drawnTargets.empty()) return;
    // A transparent clear may be scissored; only its owner knows it emptied the whole target.
    if (color.r == 0.f && color.g == 0.f && color.b == 0.f && color.a == 0.f) return;
    RenderTarget& target = *m_drawnTargets.back().target;
    target.noteDrawn(
        Rect(0.f, 0.f, static_cast<float>(target.pixelWidth()), static_cast<float>(target.pixelHeight())));
}

void RendererBase::noteDrawnQuads(const Quad* quads, size_t count) {
    if (count == 0) return;
    float minX = quads[0].bl.position.x;
    float minY = quads[0].bl.position.y;
    float maxX = minX;
    float maxY = minY;
    for (size_t i = 0; i < count; ++i) {
        for (const V2F_C4B_T2F* v : {&quads[i].bl, &quads[i].br, &quads[i].tl, &quads[i].tr}) {
            minX = std::min(minX, v->position.x);
            minY = std::min(minY, v->position.y);
            maxX = std::max(maxX, v->position.x);
            maxY = std::max(maxY, v->position.y);
        }
    }
    noteDrawnBounds(minX, minY, maxX, maxY);
}

void RendererBase::noteDrawnVertices(const V2F_C4B_T2F* vertices, size_t count) {
    if (count == 0) return;
    float minX = vertices[0].position.x;
    float minY = vertices[0].position.y;
    float maxX = minX;
    float maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxX = std::max(maxX, vertices[i].position.x);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    noteDrawnBounds(minX, minY, maxX, maxY);
}

void RendererBase::noteDrawnBounds(float minX, float minY, float maxX, float maxY) {
    if (!m_drawnScissors.empty() && m_drawnScissors.back().depth == m_drawnTargets.size()) {
        const Rect& scissor = m_drawnScissors.back().rect;
        minX = std::max(minX, scissor.getMinX());
        minY = std::max(minY, scissor.getMinY());
        maxX = std::min(maxX, scissor.getMaxX());
        maxY = std::min(maxY, scissor.getMaxY());
        if (maxX <= minX || maxY <= minY) return;
    }
    const DrawnTarget& drawn = m_drawnTargets.back();
    const Rect& area = drawn.designArea;
    if (area.size.width == 0.f || area.size.height == 0.f) return;
    const float sx = static_cast<float>(drawn.target->pixelWidth()) / area.size.width;
    const float sy = static_cast<float>(drawn.target->pixelHeight()) / area.size.height;
    const float x0 = (minX - area.origin.x) * sx;
    const float x1 = (maxX - area.origin.x) * sx;
    const float y0 = (minY - area.origin.y) * sy;
    const float y1 = (maxY - area.origin.y) * sy;
    drawn.target->noteDrawn(Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)));
}

void RendererBase::flush() {
    if (m_pendingQuads == 0) return;
    size_t n = m_pendingQuads;
    m_pendingQuads = 0;
    drawBatch(m_pendingKey, n);
    if (m_pendingKey.texture->isAtlasPage()) m_lastPage = m_pendingKey.texture;
    ++m_stats.drawCalls;
    m_stats.quads += static_cast<uint32_t>(n);
    m_stats.vertices += static_cast<uint32_t>(n * 4);
}

}  // namespace engine::detail
