#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::detail {

// What makes quads share a draw call: texture, blend, shader and (for the alpha test) its threshold.
struct BatchKey {
    Texture2D* texture = nullptr;
    BlendFunc blend;
    ShaderKind shader = ShaderKind::TextureColor;
    float alphaThreshold = 0.f;
    bool operator==(const BatchKey& other) const = default;
};

// The part both backends share, so they batch by one rule: consecutive quads with the same key join
// the pending batch (at most kMaxBatchQuads, then it is split); anything else flushes it first. Each
// drawTriangles call is a draw call of its own. Also keeps the registry of live textures so that
// textures and the renderer may die in either order.
class RendererBase : public Renderer {
public:
    // 16-bit indices reach 65535, so one batch holds 16383 quads of 4 vertices.
    static constexpr size_t kMaxBatchQuads = 16383;
    static constexpr size_t kMaxBatchVertices = kMaxBatchQuads * 4;
    static constexpr size_t kMaxBatchIndices = kMaxBatchQuads * 6;

    RendererBase();
    ~RendererBase() override;

    void flush() final;
    const RenderStats& stats() const final { return m_stats; }
    void drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                   ShaderKind shader = ShaderKind::TextureColor, float alphaThreshold = 0.f) final;
    void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, Texture2D* texture, const BlendFunc& blend) final;

    // Called by a dying texture made by this renderer.
    void textureDestroyed(Texture2D* texture);
    const std::vector<Texture2D*>& liveTextures() const { return m_textures; }

protected:
    void track(Texture2D* texture);
    // Releases the texture cache's textures and frees the handles of every texture still alive, then
    // detaches them. Backends call it first thing in their destructor, while their GL state exists.
    void shutdownTextures();
    void resetStats() { m_stats = RenderStats{}; }
    RenderStats& mutableStats() { return m_stats; }
    size_t pendingQuadCount() const { return m_pendingQuads; }
    // Forgets the pending batch without drawing it (its GL objects are gone).
    void discardPending() { m_pendingQuads = 0; }

    virtual bool isDrawable(Texture2D& texture) const = 0;
    // Adds quads to the pending batch; there is room for them.
    virtual void appendQuads(const Quad* quads, size_t count) = 0;
    // Issues one draw call for the pending batch.
    virtual void drawBatch(const BatchKey& key, size_t quadCount) = 0;
    // Issues one draw call for checked triangles (indices below vertexCount).
    virtual void drawIndexed(const BatchKey& key, const V2F_C4B_T2F* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) = 0;
    virtual void freeTextureHandle(Texture2D& texture) = 0;

private:
    void batchQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                    ShaderKind shader, float alphaThreshold);
    bool prepareKey(Texture2D* texture, const BlendFunc& blend, ShaderKind shader, float threshold,
                    BatchKey& key);

    RenderStats m_stats;
    BatchKey m_pendingKey;
    BatchKey m_pendingGiven;  // what drawQuads was given for the pending batch, before checks
    size_t m_pendingQuads = 0;
    bool m_reportedBadBlend = false;
    std::vector<Texture2D*> m_textures;
};

}  // namespace engine::detail
