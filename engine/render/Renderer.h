#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Image;
class Texture2D;
namespace detail {
class RendererBase;
}

// One vertex as nodes hand it over: world position in design units, texture coordinate, and a
// premultiplied colour (rgb already multiplied by a).
struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    float u = 0.f;
    float v = 0.f;
};

// Four vertices in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// The shader a draw uses.
enum class ShaderKind : uint8_t {
    TextureColor,      // texture x vertex colour (sprites, labels, particles)
    TextureAlphaTest,  // same, discarding fragments whose alpha is at or below the threshold (stencils)
};

// An offscreen RGBA8 colour surface without depth or stencil, owned by a render texture.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // The texture that shows its contents.
    virtual Texture2D* texture() const = 0;

    // Where it may hold anything but transparent black, in its pixels from the bottom-left corner:
    // a fresh target holds nothing, the renderer grows the area with every draw and non-transparent
    // clear into it. It may be larger than what was drawn, never smaller.
    const Rect& drawnArea() const { return m_drawn; }
    bool isBlank() const { return m_drawn.size.width <= 0.f || m_drawn.size.height <= 0.f; }
    // Grows the area by `pixels`, kept inside the target.
    void noteDrawn(const Rect& pixels);
    // For the owner that just cleared all of it to transparent black.
    void noteBlank() { m_drawn = Rect(); }

private:
    Rect m_drawn;
};

// Counters of the frame in progress (reset by beginFrame).
struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t vertices = 0;
    uint32_t textureBinds = 0;
};

// What nodes draw with. Consecutive quads that share texture, blend and shader are batched into
// one draw call; any state change (stencil, scissor, target, blend, texture) flushes first.
class Renderer {
public:
    virtual ~Renderer() = default;

    // --- frame ---
    // `designSize` is the area in design units that maps onto the viewport in pixels.
    virtual void setViewport(int pixelWidth, int pixelHeight, const Rect& designArea) = 0;
    virtual void beginFrame(const Color4F& clearColor) = 0;
    virtual void endFrame() = 0;
    virtual void flush() = 0;
    virtual const RenderStats& stats() const = 0;

    // --- textures ---
    // Uploads RGBA8 pixels (premultiplying them if the image is not) and returns a new texture
    // (reference count 1, owned by the caller), or null on failure.
    virtual Texture2D* createTexture(const Image& image) = 0;
    // The same for a picture loaded from a file, which the renderer may place on a page shared with
    // other pictures so that they batch together. The texture still has the picture's size and UVs.
    virtual Texture2D* createPackedTexture(const Image& image) { return createTexture(image); }
    // Replaces a texture's pixels and size with `image`, uploaded as createTexture does; false on
    // failure, and the texture keeps what it had.
    virtual bool updateTexture(Texture2D* texture, const Image& image) = 0;
    // A 1x1 white texture for untextured quads (colour layers).
    virtual Texture2D* whiteTexture() = 0;
    virtual void setTextureAntiAlias(Texture2D* texture, bool smooth) = 0;
    // Re-creates every GL object after the context was lost (textures re-upload from kept pixels).
    virtual void reloadAfterContextLoss() = 0;

    // --- drawing ---
    virtual void drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                           ShaderKind shader = ShaderKind::TextureColor, float alphaThreshold = 0.f) = 0;
    // The batcher a node may write a quad straight into, or null when quads go only through drawQuads.
    virtual detail::RendererBase* quadBatch() { return nullptr; }
    // Indexed triangles (radial progress bars, fans); indices refer to `vertices`.
    virtual void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount, Texture2D* texture, const BlendFunc& blend) = 0;

    // --- clipping ---
    // A rectangle in world design units; nested scissors intersect.
    virtual void pushScissor(const Rect& worldRect) = 0;
    virtual void popScissor() = 0;
    // Stencil masking for clipping nodes. Draw the stencil between beginStencilMask and
    // beginStencilContent; content then shows inside it (or outside when inverted). Nests.
    virtual void beginStencilMask(bool inverted) = 0;
    virtual void beginStencilContent() = 0;
    virtual void endStencil() = 0;
    // Between beginStencilMask and beginStencilContent of the surface drawn into: every fragment
    // drawn counts, whatever its colour.
    virtual bool drawsStencilMask() const = 0;

    // --- offscreen ---
    virtual std::unique_ptr<RenderTarget> createRenderTarget(int pixelWidth, int pixelHeight) = 0;
    // Redirects drawing into `target` with a projection of `designArea` onto its pixels; targets nest.
    virtual void beginRenderTarget(RenderTarget* target, const Rect& designArea) = 0;
    virtual void clearRenderTarget(const Color4F& color) = 0;
    virtual void endRenderTarget() = 0;
    // Reads the current target (or the frame buffer) as RGBA8 rows from the top; false on failure.
    virtual bool readPixels(Image& out) = 0;
};

}  // namespace engine
