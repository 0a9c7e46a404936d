#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine::detail {

// Clipping for a screen without a stencil buffer (an EGL config that asked for none). The mask is
// drawn into a screen-sized render target cleared opaque, where every mask fragment erases it, and the
// content into another; the content is then cut by the mask and laid over the screen. The result is
// the stencil path's, at the cost of two screen-sized passes. The renderer draws the mask's quads
// with the erasing blend (maskBlend) while the mask is open.
class OffscreenMask {
public:
    static constexpr BlendFunc kMaskBlend{BlendFunc::kZero, BlendFunc::kZero};

    // Starts drawing the mask over the whole design area; false (nothing begun) when the targets
    // cannot be made.
    bool beginMask(Renderer& renderer, int pixelWidth, int pixelHeight, const Rect& designArea);
    // The mask is done; the content is drawn from now on.
    void beginContent(Renderer& renderer);
    // Cuts the content (inside the mask, or outside when inverted) and draws it over the screen.
    void end(Renderer& renderer, bool inverted);
    // Frees the two targets (the renderer is going).
    void release();

private:
    void drawWhole(Renderer& renderer, RenderTarget& target, const BlendFunc& blend);

    std::unique_ptr<RenderTarget> m_mask;
    std::unique_ptr<RenderTarget> m_content;
    Rect m_area;
};

}  // namespace engine::detail
