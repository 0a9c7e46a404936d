/*
 * Decides whether a point lies in a polygon by counting the edges that cross a ray running right
 * from it.
 */
#include "DressUp/Polygon.h"

#include <algorithm>

bool ptInPolygon(const engine::Vec2& point, const Polygon& polygon) {
    const size_t count = polygon.getVecNum();
    int crossings = 0;
    for (size_t i = 0; i < count; ++i) {
        const engine::Vec2& a = polygon.getVectAt(i);
        const engine::Vec2& b = polygon.getVectAt((i + 1) % count);
        if (a.y == b.y) continue;
        if (point.y < std::min(a.y, b.y)) continue;
        if (point.y >= std::max(a.y, b.y)) continue;
        // The differences stay single precision and the rest goes double, so edge hits are repeatable.
        const float dy = point.y - a.y;
        const float dx = b.x - a.x;
        const float edgeHeight = b.y - a.y;
        // For the edge (0,0) to (4,8) and a point at y 2, xCross is 2 * 4 / 8 + 0 = 1: x 0.5
        // counts it, x 1 does not.
        const double xCross =
            static_cast<double>(dy) * static_cast<double>(dx) / static_cast<double>(edgeHeight) +
            static_cast<double>(a.x);
        if (xCross > static_cast<double>(point.x)) ++crossings;
    }
    return crossings % 2 == 1;
}
