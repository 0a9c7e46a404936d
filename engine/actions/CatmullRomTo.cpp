#include "engine/actions/CatmullRomTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

CatmullRomTo* CatmullRomTo::create(float duration, const std::vector<Vec2>& points) {
    if (points.empty()) {
        logWarning("CatmullRomTo::create: no points");
        return nullptr;
    }
    auto* action = new CatmullRomTo(duration, points);
    action->autorelease();
    return action;
}

CatmullRomTo::CatmullRomTo(float duration, const std::vector<Vec2>& points)
    : ActionInterval(duration), m_points(points) {}

CatmullRomTo* CatmullRomTo::clone() const {
    return create(m_duration, m_points);
}

// The spline's ends repeat the first and last point, so it starts and ends without overshoot.
const Vec2& CatmullRomTo::pointAt(long index) const {
    const long last = static_cast<long>(m_points.size()) - 1;
    return m_points[static_cast<size_t>(std::clamp(index, 0L, last))];
}

void CatmullRomTo::update(float t) {
    if (!m_target) return;
    const long segments = static_cast<long>(m_points.size()) - 1;
    if (segments == 0) {
        m_target->setPosition(m_points.front());
        return;
    }
    const float scaled = std::clamp(t, 0.f, 1.f) * static_cast<float>(segments);
    const long segment = std::min(static_cast<long>(std::floor(scaled)), segments - 1);
    const float u = scaled - static_cast<float>(segment);

    const Vec2& p0 = pointAt(segment - 1);
    const Vec2& p1 = pointAt(segment);
    const Vec2& p2 = pointAt(segment + 1);
    const Vec2& p3 = pointAt(segment + 2);
    // Cubic Hermite between p1 and p2 with cardinal tangents (1 - tension) * (next - previous) / 2.
    const float scale = (1.f - kTension) / 2.f;
    const Vec2 m1 = (p2 - p0) * scale;
    const Vec2 m2 = (p3 - p1) * scale;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h10 = u3 - 2.f * u2 + u;
    const float h01 = -2.f * u3 + 3.f * u2;
    const float h11 = u3 - u2;
    // p1 * h00 + p2 * h01 with h00 = 1 - h01, taken from p1 so an axis the points share stays exact.
    m_target->setPosition(along(p1, p2 - p1, p2, h01) + m1 * h10 + m2 * h11);
}

}  // namespace engine
