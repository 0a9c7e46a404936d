/*
 * Computes the bounding box of a transformed rectangle and the inverse of an affine transform.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// All four corners are needed, since a rotation or flip can make any of them the extreme one.
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    const Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    const Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    const Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.f)
        return {};  // a degenerate transform (scale 0) has no inverse; identity keeps callers sane
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The old offset, negated and taken through the inverted linear part: scale 2 with tx 6 gives
    // -3.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace engine
