#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/render/RendererBase.h"
#include "engine/render/gles2/Gles2Program.h"
#include "engine/render/gles2/OffscreenMask.h"

namespace engine {

namespace detail {
class Gles2RenderTarget;
}

// The OpenGL ES 2.0 renderer. Everything is premultiplied: uploads premultiply straight-alpha images,
// vertex colours arrive premultiplied, clear colours are given straight and stored premultiplied.
// The design area maps orthographically onto the viewport. Render targets are drawn into upside down
// so their textures keep rows from the top like uploaded pictures (v = 0 is the top edge).
//
// Needs a current GLES2 context for its whole life, including its destruction. Clipping nodes use the
// screen's stencil buffer; a screen without one clips through offscreen masks instead (slower, same
// picture). Render targets have no stencil, so stencils inside a render target are logged once and
// draw unclipped.
class Gles2Renderer : public detail::RendererBase {
public:
    // Null with a log line when the GL objects cannot be made. `screenFramebuffer` is what stands for
    // the screen (0 for a window; an offscreen context's framebuffer otherwise).
    static std::unique_ptr<Gles2Renderer> create(GLuint screenFramebuffer = 0);
    ~Gles2Renderer() override;

    // After re-creating a context the screen framebuffer may have a new name.
    void setScreenFramebuffer(GLuint framebuffer);
    // The screen framebuffer's stencil bits (at most 8), read once per context; 0 means clipping nodes
    // draw through offscreen masks.
    int screenStencilBits();

    void setViewport(int pixelWidth, int pixelHeight, const Rect& designArea) override;
    void beginFrame(const Color4F& clearColor) override;
    void endFrame() override;

    Texture2D* createTexture(const Image& image) override;
    bool updateTexture(Texture2D* texture, const Image& image) override;
    Texture2D* whiteTexture() override { return m_white; }
    void setTextureAntiAlias(Texture2D* texture, bool smooth) override;
    // Forgets every GL name (they died with the old context), re-creates programs, buffers and the
    // white texture, re-uploads textures from their kept image or source file, and re-creates render
    // targets (from their texture's kept image, else transparent). Call with the new context current.
    void reloadAfterContextLoss() override;

    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    bool drawsStencilMask() const override;
    void beginStencilMask(bool inverted) override;
    void beginStencilContent() override;
    void endStencil() override;

    std::unique_ptr<RenderTarget> createRenderTarget(int pixelWidth, int pixelHeight) override;
    void beginRenderTarget(RenderTarget* target, const Rect& designArea) override;
    void clearRenderTarget(const Color4F& color) override;
    void endRenderTarget() override;
    bool readPixels(Image& out) override;

    // Called by a dying render target.
    void targetDestroyed(detail::Gles2RenderTarget* target);

protected:
    bool isStencilOpen() const override { return !m_stencils.empty(); }
    bool clipsToOneStencil() const override {
        return m_stencils.size() == 1 && m_levels.size() == 1 && m_stencils[0].usable &&
               m_stencils[0].phase == StencilPhase::Content;
    }
    bool isDrawable(Texture2D& texture) const override;
    void appendQuads(const Quad* quads, size_t count) override;
    Quad& pendingSlot() override;
    // Written in place already.
    void slotFilled(const Quad& /*quad*/) override {}
    void drawBatch(const detail::BatchKey& key, size_t quadCount) override;
    void drawIndexed(const detail::BatchKey& key, const V2F_C4B_T2F* vertices, size_t vertexCount,
                     const uint16_t* indices, size_t indexCount) override;
    void freeTextureHandle(Texture2D& texture) override;
    bool allocateAtlasPage(Texture2D& page) override;
    bool uploadAtlasPixels(Texture2D& page, int x, int y, int width, int height,
                           const uint8_t* rgba) override;

private:
    struct PixelRect {
        GLint x = 0, y = 0;
        GLsizei width = 0, height = 0;
    };
    // The framebuffer being drawn into and how design units map onto it.
    struct Level {
        GLuint framebuffer = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        Rect designArea;
        bool flipped = false;
        size_t scissorBase = 0;
        RenderTarget* target = nullptr;
    };
    enum class StencilPhase : uint8_t { Mask, Content };
    struct StencilLevel {
        bool inverted = false;
        bool usable = false;
        GLuint bit = 0;
        GLuint testMask = 0;  // the bits of this and the enclosing usable levels
        StencilPhase phase = StencilPhase::Mask;
        size_t levelDepth = 1;   // how many levels were open when it began
        bool offscreen = false;  // drawn through m_offscreenMask, not the stencil buffer
    };

    explicit Gles2Renderer(GLuint screenFramebuffer);
    bool createObjects();
    void resetStateCache();
    void applyFrameState();
    void resetStacks();
    void bindTexture(GLuint name);
    void useProgram(detail::Gles2Program& program);
    void setBlend(const BlendFunc& blend);
    void prepareDraw(const detail::BatchKey& key);
    bool upload(Texture2D& texture, const Image& image);
    bool uploadPixels(Texture2D& texture, const uint8_t* rgba, int width, int height);
    bool isTargetTexture(const Texture2D& texture) const;
    bool attachTargetObjects(detail::Gles2RenderTarget& target);
    void applyLevel();
    void applyScissor();
    void applyStencil();
    PixelRect toPixels(const Rect& worldRect) const;
    bool beginOffscreenMask(StencilLevel& level);

    GLuint m_screenFramebuffer;
    GLint m_maxTextureSize = 0;
    detail::Gles2Program m_programs[2];
    GLuint m_quadIndexBuffer = 0;
    GLuint m_meshIndexBuffer = 0;
    Texture2D* m_white = nullptr;

    std::vector<Quad> m_quads;  // the pending batch
    std::vector<uint8_t> m_scratch;
    std::vector<Level> m_levels;
    std::vector<PixelRect> m_scissors;
    std::vector<StencilLevel> m_stencils;
    std::vector<detail::Gles2RenderTarget*> m_liveTargets;
    detail::OffscreenMask m_offscreenMask;
    bool m_maskBlend = false;  // the offscreen mask is being drawn: every quad erases

    unsigned m_projectionStamp = 1;
    int m_stencilBits = -1;
    bool m_reportedStencil = false;
    bool m_inFrame = false;
    // GL state cache; kUnknown forces the next change through.
    static constexpr GLuint kUnknown = 0xffffffffu;
    GLuint m_boundTexture = kUnknown;
    GLuint m_currentProgram = kUnknown;
    BlendFunc m_blend{kUnknown, kUnknown};
};

}  // namespace engine
