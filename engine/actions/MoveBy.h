#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by a delta. Moves stack: if something else moves the node meanwhile, the path shifts
// by that much instead of snapping back.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    // Final, so applyTime can call it directly: one virtual call per frame instead of two.
    void update(float t) final;
    void applyTime(double elapsed) override;

protected:
    MoveBy(float duration, const Vec2& delta);

    Vec2 m_delta;
    Vec2 m_startPosition;
    Vec2 m_endPosition;
    Vec2 m_previousPosition;
};

}  // namespace engine
