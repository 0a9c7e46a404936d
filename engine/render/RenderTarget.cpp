/*
 * Grows the box of pixels that a render target may have been drawn on, rounded outward and clamped
 * to the target's size.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

void RenderTarget::noteDrawn(const Rect& pixels) {
    // Whole pixels outward: a shape covers only pixels whose centre lies inside its bounds.
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    float x0 = std::clamp(std::floor(pixels.getMinX()), 0.f, w);
    float y0 = std::clamp(std::floor(pixels.getMinY()), 0.f, h);
    float x1 = std::clamp(std::ceil(pixels.getMaxX()), 0.f, w);
    float y1 = std::clamp(std::ceil(pixels.getMaxY()), 0.f, h);
    if (x1 <= x0 || y1 <= y0) return;
    // A blank area sits at the origin, so joining it would stretch the first draw's box to the
    // bottom-left corner.
    if (!isBlank()) {
        x0 = std::min(x0, m_drawn.getMinX());
        y0 = std::min(y0, m_drawn.getMinY());
        x1 = std::max(x1, m_drawn.getMaxX());
        y1 = std::max(y1, m_drawn.getMaxY());
    }
    m_drawn = Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
