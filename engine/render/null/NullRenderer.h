#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RendererBase.h"
#include "engine/render/null/FillCounter.h"

namespace engine {

namespace detail {
class NullRenderTarget;
}

// A renderer without GL for logic tests and the headless director: it batches and counts exactly as
// the GLES2 renderer does (same rule, same texture-bind accounting) but draws nothing. Textures and
// render targets get fake non-zero handles. It also adds up the pixels drawing covers. readPixels yields a
// fully transparent image of the current target's size, since nothing is ever drawn.
class NullRenderer : public detail::RendererBase {
public:
    // One draw call as the GLES2 renderer would issue it.
    struct DrawCall {
        uint32_t texture = 0;
        BlendFunc blend;
        ShaderKind shader = ShaderKind::TextureColor;
        float alphaThreshold = 0.f;
        uint32_t quads = 0;    // 0 for triangles
        uint32_t indices = 0;  // triangles only
    };
    // Calls past this many in one frame are counted but not recorded.
    static constexpr size_t kRecordedCalls = 256;

    NullRenderer();
    ~NullRenderer() override;

    void setViewport(int pixelWidth, int pixelHeight, const Rect& designArea) override;
    void beginFrame(const Color4F& clearColor) override;
    void endFrame() override;

    Texture2D* createTexture(const Image& image) override;
    bool updateTexture(Texture2D* texture, const Image& image) override;
    Texture2D* whiteTexture() override { return m_white; }
    void setTextureAntiAlias(Texture2D* texture, bool smooth) override;
    void reloadAfterContextLoss() override;

    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void beginStencilMask(bool inverted) override;
    void beginStencilContent() override;
    void endStencil() override;
    bool drawsStencilMask() const override { return !m_stencilMasks.empty() && m_stencilMasks.back(); }

    std::unique_ptr<RenderTarget> createRenderTarget(int pixelWidth, int pixelHeight) override;
    void beginRenderTarget(RenderTarget* target, const Rect& designArea) override;
    void clearRenderTarget(const Color4F& color) override;
    void endRenderTarget() override;
    bool readPixels(Image& out) override;

    // --- what tests look at ---
    const std::vector<DrawCall>& recordedCalls() const { return m_calls; }
    uint32_t framesDrawn() const { return m_frames; }
    size_t scissorDepth() const { return m_scissorDepth; }
    size_t stencilDepth() const { return m_stencilDepth; }
    size_t renderTargetDepth() const { return m_targets.size(); }
    int viewportPixelWidth() const { return m_pixelWidth; }
    int viewportPixelHeight() const { return m_pixelHeight; }
    const Rect& designArea() const { return m_designArea; }
    // Pixels covered by this frame's drawing so far, on the screen and in render targets: over the
    // screen's pixels, the frame's overdraw.
    double pixelsFilled() const { return m_fill.pixels(); }

protected:
    bool isStencilOpen() const override { return m_stencilDepth > 0; }
    bool clipsToOneStencil() const override {
        return m_stencilDepth == 1 && !m_stencilMasks.back() && m_targets.empty();
    }
    bool isDrawable(Texture2D& texture) const override;
    void appendQuads(const Quad* quads, size_t count) override;
    // Nothing keeps the batch's vertices, so every quad written in place goes to one slot.
    Quad& pendingSlot() override { return m_slot; }
    void slotFilled(const Quad& quad) override { appendQuads(&quad, 1); }
    void drawBatch(const detail::BatchKey& key, size_t quadCount) override;
    void drawIndexed(const detail::BatchKey& key, const V2F_C4B_T2F* vertices, size_t vertexCount,
                     const uint16_t* indices, size_t indexCount) override;
    void freeTextureHandle(Texture2D& texture) override;
    bool allocateAtlasPage(Texture2D& page) override;
    bool uploadAtlasPixels(Texture2D& page, int x, int y, int width, int height,
                           const uint8_t* rgba) override;

private:
    friend class detail::NullRenderTarget;
    Texture2D* makeTexture(int width, int height);
    void bind(Texture2D* texture);
    void record(const detail::BatchKey& key, uint32_t quads, uint32_t indices);
    void targetDestroyed(RenderTarget* target);

    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    Rect m_designArea;
    uint32_t m_nextName = 1;
    uint32_t m_frames = 0;
    Texture2D* m_white = nullptr;
    Texture2D* m_bound = nullptr;
    size_t m_scissorDepth = 0;
    size_t m_stencilDepth = 0;
    std::vector<bool> m_stencilMasks;  // per open stencil: still drawing its mask
    std::vector<RenderTarget*> m_targets;
    std::vector<RenderTarget*> m_liveTargets;
    std::vector<DrawCall> m_calls;
    detail::FillCounter m_fill;
    Quad m_slot;
};

}  // namespace engine
