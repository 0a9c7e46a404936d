/*
 * Cuts quads in their own two parameters, s along bl->br and t along bl->tl, both from 0 to 1.
 * Each cut asks range which stretch of a side lies within given limits, on texture coordinates for
 * trimToCoverage and opaqueRects and on positions for subtract, and then interpolates the new
 * corners. Nothing is kept between calls. The cuts do not check the quad's shape themselves, so
 * callers have to ask isRectMapped and isAxisAligned first.
 */
#include "engine/render/QuadShaping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail::shaping {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Exact at both ends, so cut edges that meet an old edge keep its value to the bit.
float lerp(float a, float b, float s) {
    if (s == 0.f) return a;
    if (s == 1.f) return b;
    return a + (b - a) * s;
}

// The colour comes from `a` alone, which is enough because a rect-mapped quad has one colour at
// all four corners.
V2F_C4B_T2F lerp(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b, float s) {
    V2F_C4B_T2F out = a;
    out.position = Vec2(lerp(a.position.x, b.position.x, s), lerp(a.position.y, b.position.y, s));
    out.u = lerp(a.u, b.u, s);
    out.v = lerp(a.v, b.v, s);
    return out;
}

V2F_C4B_T2F at(const Quad& q, float s, float t) {
    return lerp(lerp(q.bl, q.br, s), lerp(q.tl, q.tr, s), t);
}

// The part [s0, s1] of [0, 1] where a + s (b - a) lies within [lo, hi]; false when it is empty.
bool range(float a, float b, float lo, float hi, float& s0, float& s1) {
    // A side along which the value does not change would divide by zero below; it lies inside the
    // limits as a whole or not at all.
    if (a == b) {
        if (a < lo || a > hi) return false;
        s0 = 0.f;
        s1 = 1.f;
        return true;
    }
    float p = (lo - a) / (b - a);
    float q = (hi - a) / (b - a);
    // A mirrored side runs downwards: from 1 to 0 with limits 0.25 and 0.5, p is 0.75 and q is
    // 0.5, and the swap gives [0.5, 0.75]. Infinite limits end up as 0 or 1 in the clamping.
    if (p > q) std::swap(p, q);
    s0 = std::max(0.f, p);
    s1 = std::min(1.f, q);
    return s0 < s1;
}

bool sameColor(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool isRectMapped(const Quad& q) {
    if (q.bl.u != q.tl.u || q.br.u != q.tr.u || q.bl.v != q.br.v || q.tl.v != q.tr.v) return false;
    if (!sameColor(q.bl.color, q.br.color) || !sameColor(q.bl.color, q.tl.color) ||
        !sameColor(q.bl.color, q.tr.color))
        return false;
    // In a parallelogram br + tl equals bl + tr. Rotated corners carry rounding, so the error may
    // reach a 1e-5 share of the extent: 0.01 for a size of 1000.
    const float ex = q.br.position.x + q.tl.position.x - q.bl.position.x - q.tr.position.x;
    const float ey = q.br.position.y + q.tl.position.y - q.bl.position.y - q.tr.position.y;
    const float size =
        std::fabs(q.tr.position.x - q.bl.position.x) + std::fabs(q.tr.position.y - q.bl.position.y);
    return std::fabs(ex) + std::fabs(ey) <= size * 1e-5f;
}

bool isAxisAligned(const Quad& q) {
    return q.bl.position.y == q.br.position.y && q.tl.position.y == q.tr.position.y &&
           q.bl.position.x == q.tl.position.x && q.br.position.x == q.tr.position.x;
}

float area(const Quad& q) {
    const Vec2 s(q.br.position.x - q.bl.position.x, q.br.position.y - q.bl.position.y);
    const Vec2 t(q.tl.position.x - q.bl.position.x, q.tl.position.y - q.bl.position.y);
    return std::fabs(s.x * t.y - s.y * t.x);
}

Quad part(const Quad& q, float s0, float s1, float t0, float t1) {
    Quad out;
    out.bl = at(q, s0, t0);
    out.br = at(q, s1, t0);
    out.tl = at(q, s0, t1);
    out.tr = at(q, s1, t1);
    return out;
}

size_t trimToCoverage(const Quad& quad, const TextureCoverage& coverage, Quad* out) {
    if (!coverage.isMeasured() || coverage.width <= 0 || coverage.height <= 0) {
        out[0] = quad;
        return 1;
    }
    const float w = static_cast<float>(coverage.width);
    const float h = static_cast<float>(coverage.height);
    // Each band adds at most one piece, so 0 means that nothing of the quad shows. Content
    // starting at texel 10 of a picture 64 wide is kept from u = (10 - 2) / 64 = 0.125.
    size_t n = 0;
    for (int i = 0; i < coverage.bandCount; ++i) {
        const TextureCoverage::Span& c = coverage.bands[static_cast<size_t>(i)].content;
        if (c.isEmpty()) continue;
        // Past an edge texel that shows, clamping repeats it: nothing to cut there.
        const float u0 = c.x0 > 0 ? (static_cast<float>(c.x0) - kMarginTexels) / w : -kInfinity;
        const float u1 = c.x1 < coverage.width ? (static_cast<float>(c.x1) + kMarginTexels) / w : kInfinity;
        const float v0 = c.y0 > 0 ? (static_cast<float>(c.y0) - kMarginTexels) / h : -kInfinity;
        const float v1 = c.y1 < coverage.height ? (static_cast<float>(c.y1) + kMarginTexels) / h : kInfinity;
        float s0, s1, t0, t1;
        if (!range(quad.bl.u, quad.br.u, u0, u1, s0, s1) || !range(quad.bl.v, quad.tl.v, v0, v1, t0, t1))
            continue;
        out[n++] = s0 == 0.f && s1 == 1.f && t0 == 0.f && t1 == 1.f ? quad : part(quad, s0, s1, t0, t1);
    }
    return n;
}

size_t opaqueRects(const Quad& quad, const TextureCoverage& coverage, Rect* out) {
    if (!coverage.isMeasured()) return 0;
    const float w = static_cast<float>(coverage.width);
    const float h = static_cast<float>(coverage.height);
    // What the quad samples, in texels; filtering mixes in texels past its edges unless clamped there.
    const float sampledX0 = std::min(quad.bl.u, quad.br.u) * w;
    const float sampledX1 = std::max(quad.bl.u, quad.br.u) * w;
    const float sampledY0 = std::min(quad.bl.v, quad.tl.v) * h;
    const float sampledY1 = std::max(quad.bl.v, quad.tl.v) * h;
    size_t n = 0;
    for (int i = 0; i < coverage.bandCount; ++i) {
        const TextureCoverage::Span& o = coverage.bands[static_cast<size_t>(i)].opaque;
        if (o.isEmpty()) continue;
        float x0 = std::max(static_cast<float>(o.x0), sampledX0);
        float x1 = std::min(static_cast<float>(o.x1), sampledX1);
        float y0 = std::max(static_cast<float>(o.y0), sampledY0);
        float y1 = std::min(static_cast<float>(o.y1), sampledY1);
        // Filtering mixes the border of an opaque area with the texels outside it, so the area
        // shrinks by the margin: 10 to 50 becomes 12 to 48. At the picture's own edge nothing is
        // taken off.
        if (x0 > 0.f) x0 += kMarginTexels;
        if (x1 < w) x1 -= kMarginTexels;
        if (y0 > 0.f) y0 += kMarginTexels;
        if (y1 < h) y1 -= kMarginTexels;
        float s0, s1, t0, t1;
        if (x0 >= x1 || y0 >= y1 || !range(quad.bl.u, quad.br.u, x0 / w, x1 / w, s0, s1) ||
            !range(quad.bl.v, quad.tl.v, y0 / h, y1 / h, t0, t1))
            continue;
        // Opposite corners are enough for an axis-aligned quad; min and fabs keep the size
        // positive when it is mirrored.
        const V2F_C4B_T2F a = at(quad, s0, t0);
        const V2F_C4B_T2F b = at(quad, s1, t1);
        out[n++] = Rect(std::min(a.position.x, b.position.x), std::min(a.position.y, b.position.y),
                        std::fabs(b.position.x - a.position.x), std::fabs(b.position.y - a.position.y));
    }
    return n;
}

int subtract(const Quad& quad, const Rect& hole, Quad* out) {
    float s0, s1, t0, t1;
    if (!range(quad.bl.position.x, quad.br.position.x, hole.getMinX(), hole.getMaxX(), s0, s1) ||
        !range(quad.bl.position.y, quad.tl.position.y, hole.getMinY(), hole.getMaxY(), t0, t1))
        return -1;
    // The strips below and above take the full width and the side pieces only the hole's height,
    // so the pieces do not overlap and blend twice. A hole over the full height from x 20 to 60 of
    // a quad from 0 to 100 leaves two pieces; one over the whole quad leaves 0.
    int n = 0;
    if (t0 > 0.f) out[n++] = part(quad, 0.f, 1.f, 0.f, t0);
    if (t1 < 1.f) out[n++] = part(quad, 0.f, 1.f, t1, 1.f);
    if (s0 > 0.f) out[n++] = part(quad, 0.f, s0, t0, t1);
    if (s1 < 1.f) out[n++] = part(quad, s1, 1.f, t0, t1);
    return n;
}

}  // namespace engine::detail::shaping
