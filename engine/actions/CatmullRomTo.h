#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target along a cardinal spline of tension 0.5 through absolute points. Each segment between
// neighbouring points takes an equal share of the duration: the target is on the first point at the
// start, on point k at k / (count - 1) of the duration and on the last point at the end.
class CatmullRomTo : public ActionInterval {
public:
    static constexpr float kTension = 0.5f;

    // No points is logged and gives null.
    static CatmullRomTo* create(float duration, const std::vector<Vec2>& points);

    CatmullRomTo* clone() const override;
    void update(float t) override;

    const std::vector<Vec2>& getPoints() const { return m_points; }

private:
    CatmullRomTo(float duration, const std::vector<Vec2>& points);
    const Vec2& pointAt(long index) const;

    std::vector<Vec2> m_points;
};

}  // namespace engine
