#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine::detail {

// Adds up the pixels that drawing covers (fragments shaded, before any stencil or alpha test), so the
// null renderer can tell a scene's overdraw: pixels filled per frame over the screen's pixels. Each
// surface (the screen, a render target) maps its own design area onto its pixels; scissors clip.
class FillCounter {
public:
    // The screen: `designArea` in design units maps onto pixelWidth x pixelHeight pixels.
    void setScreen(int pixelWidth, int pixelHeight, const Rect& designArea);
    void beginSurface(int pixelWidth, int pixelHeight, const Rect& designArea);
    void endSurface();
    void pushScissor(const Rect& worldRect);
    void popScissor();

    // A convex polygon in the current surface's design units (a quad's corners in order, a triangle).
    void addPolygon(const Vec2* corners, size_t count);
    // Pixels filled since the last reset, on every surface.
    double pixels() const { return m_pixels; }
    void reset() { m_pixels = 0.0; }

private:
    struct Surface {
        float pixelWidth = 0.f;
        float pixelHeight = 0.f;
        Rect designArea;
    };
    const Surface& current() const { return m_surfaces.empty() ? m_screen : m_surfaces.back(); }
    Vec2 toPixels(const Vec2& design) const;

    Surface m_screen;
    std::vector<Surface> m_surfaces;
    // Scissors in pixels of the surface they were pushed on, already intersected with the outer ones.
    std::vector<Rect> m_scissors;
    std::vector<size_t> m_scissorSurface;
    double m_pixels = 0.0;
};

}  // namespace engine::detail
