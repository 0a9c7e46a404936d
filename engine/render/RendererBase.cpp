#include "engine/render/RendererBase.h"

#include <algorithm>

#include "engine/base/Log.h"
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

}  // namespace

RendererBase::RendererBase() {
    m_textures.reserve(256);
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
    auto it = std::find(m_textures.begin(), m_textures.end(), texture);
    if (it == m_textures.end()) return;
    // A dying texture must not stay in a batch waiting to be drawn.
    if (m_pendingQuads > 0 && m_pendingKey.texture == texture) flush();
    freeTextureHandle(*texture);
    m_textures.erase(it);
}

void RendererBase::shutdownTextures() {
    TextureCache::getInstance()->rendererDestroyed(this);
    m_pendingQuads = 0;
    for (Texture2D* texture : m_textures) {
        freeTextureHandle(*texture);
        texture->detach();
    }
    m_textures.clear();
}

bool RendererBase::prepareKey(Texture2D* texture, const BlendFunc& blend, ShaderKind shader, float threshold,
                              BatchKey& key) {
    key.texture = texture ? texture : whiteTexture();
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
    return true;
}

void RendererBase::drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                             ShaderKind shader, float alphaThreshold) {
    // One more quad for the pending batch, given what it was given: the common case of a sprite.
    if (count == 1 && quads && m_pendingQuads > 0 && m_pendingQuads < kMaxBatchQuads &&
        texture == m_pendingGiven.texture && shader == m_pendingGiven.shader &&
        alphaThreshold == m_pendingGiven.alphaThreshold && blend == m_pendingGiven.blend) {
        appendQuads(quads, 1);
        ++m_pendingQuads;
        return;
    }
    batchQuads(quads, count, texture, blend, shader, alphaThreshold);
}

// Kept apart so the one-quad path above stays a leaf without this part's register saves.
void RendererBase::batchQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                              ShaderKind shader, float alphaThreshold) {
    if (count == 0) return;
    if (!quads) {
        logError("Renderer: drawQuads given no quads for a count of %zu", count);
        return;
    }
    // Quads given what the pending batch was given need no new checks: anything that could change
    // their outcome (a target, an upload, a dying texture, a lost context) flushes the batch first.
    const BatchKey given{texture, blend, shader, alphaThreshold};
    if (m_pendingQuads == 0 || !(given == m_pendingGiven)) {
        BatchKey key;
        if (!prepareKey(texture, blend, shader, alphaThreshold, key)) return;
        if (m_pendingQuads > 0 && !(key == m_pendingKey)) flush();
        m_pendingKey = key;
        m_pendingGiven = given;
    }
    while (count > 0) {
        if (m_pendingQuads == kMaxBatchQuads) flush();
        size_t n = std::min(count, kMaxBatchQuads - m_pendingQuads);
        appendQuads(quads, n);
        m_pendingQuads += n;
        quads += n;
        count -= n;
    }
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
    if (!prepareKey(texture, blend, ShaderKind::TextureColor, 0.f, key)) return;
    flush();
    drawIndexed(key, vertices, vertexCount, indices, indexCount);
    ++m_stats.drawCalls;
    m_stats.vertices += static_cast<uint32_t>(vertexCount);
}

void RendererBase::flush() {
    if (m_pendingQuads == 0) return;
    size_t n = m_pendingQuads;
    m_pendingQuads = 0;
    drawBatch(m_pendingKey, n);
    ++m_stats.drawCalls;
    m_stats.quads += static_cast<uint32_t>(n);
    m_stats.vertices += static_cast<uint32_t>(n * 4);
}

}  // namespace engine::detail
