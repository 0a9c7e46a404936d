/*
 * Measures drawing geometrically: corners are mapped from design units to pixels, clipped against
 * the surface and its scissor, and the area left is added to one running total. Surfaces and
 * scissors are stacks, and a scissor remembers the surface depth it was pushed at. The screen is
 * in force while the surface stack is empty. Overlapping shapes each add their own area, which is
 * what makes overdraw visible.
 */
#include "engine/render/null/FillCounter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {
namespace {

// Up to 4 corners, each clip edge adds at most one.
using Polygon = std::array<Vec2, 8>;

// Keeps the part of `in` where keep(point) >= 0 along one edge (Sutherland-Hodgman).
template <typename Distance>
size_t clipEdge(const Polygon& in, size_t count, Polygon& out, Distance distance) {
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vec2& a = in[i];
        const Vec2& b = in[(i + 1) % count];
        const float da = distance(a);
        const float db = distance(b);
        if (da >= 0.f) out[n++] = a;
        if ((da >= 0.f) != (db >= 0.f)) {
            // The ends lie on different sides, so the divisor is not zero: distances 3 and -1 give
            // t = 3 / 4, three quarters of the way from a to b.
            const float t = da / (da - db);
            out[n++] = Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
    }
    return n;
}

double area(const Polygon& p, size_t count) {
    // Shoelace sum; the absolute value below makes the winding irrelevant, so mirrored shapes
    // count like others.
    double twice = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % count];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) * 0.5;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Disjoint rectangles give a zero size instead of a negative one, so clipping to the result
    // leaves no area.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

}  // namespace

void FillCounter::setScreen(int pixelWidth, int pixelHeight, const Rect& designArea) {
    m_screen = {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight), designArea};
}

void FillCounter::beginSurface(int pixelWidth, int pixelHeight, const Rect& designArea) {
    m_surfaces.push_back({static_cast<float>(pixelWidth), static_cast<float>(pixelHeight), designArea});
}

void FillCounter::endSurface() {
    if (!m_surfaces.empty()) m_surfaces.pop_back();
}

Vec2 FillCounter::toPixels(const Vec2& design) const {
    const Surface& s = current();
    // An empty design area would divide by zero; sending every point to the origin gives each
    // shape an area of 0.
    if (s.designArea.size.width <= 0.f || s.designArea.size.height <= 0.f) return Vec2(0.f, 0.f);
    return Vec2((design.x - s.designArea.origin.x) * s.pixelWidth / s.designArea.size.width,
                (design.y - s.designArea.origin.y) * s.pixelHeight / s.designArea.size.height);
}

void FillCounter::pushScissor(const Rect& worldRect) {
    const Vec2 a = toPixels(worldRect.origin);
    const Vec2 b = toPixels(Vec2(worldRect.getMaxX(), worldRect.getMaxY()));
    Rect pixels(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!m_scissors.empty() && m_scissorSurface.back() == m_surfaces.size())
        pixels = intersect(pixels, m_scissors.back());
    m_scissors.push_back(pixels);
    // The stack depth tags the scissor: 0 for the screen, 1 for a surface opened on top of it.
    // Both vectors must grow and shrink together.
    m_scissorSurface.push_back(m_surfaces.size());
}

void FillCounter::popScissor() {
    if (m_scissors.empty()) return;
    m_scissors.pop_back();
    m_scissorSurface.pop_back();
}

void FillCounter::addPolygon(const Vec2* corners, size_t count) {
    if (count < 3 || count > 4) return;
    const Surface& s = current();
    Rect bounds(0.f, 0.f, s.pixelWidth, s.pixelHeight);
    // A scissor pushed on another surface does not clip this one.
    if (!m_scissors.empty() && m_scissorSurface.back() == m_surfaces.size())
        bounds = intersect(bounds, m_scissors.back());
    Polygon a{};
    Polygon b{};
    for (size_t i = 0; i < count; ++i)
        a[i] = toPixels(corners[i]);
    size_t n = count;
    // The passes alternate between the two buffers, so after four of them the result is back in a.
    // A shape wholly outside an edge drops to n = 0 and stays there.
    n = clipEdge(a, n, b, [&](const Vec2& p) { return p.x - bounds.getMinX(); });
    n = clipEdge(b, n, a, [&](const Vec2& p) { return bounds.getMaxX() - p.x; });
    n = clipEdge(a, n, b, [&](const Vec2& p) { return p.y - bounds.getMinY(); });
    n = clipEdge(b, n, a, [&](const Vec2& p) { return bounds.getMaxY() - p.y; });
    if (n >= 3) m_pixels += area(a, n);
}

}  // namespace engine::detail
