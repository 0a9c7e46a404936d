#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by a delta in `jumps` parabolic hops of `height`: each hop peaks at its middle and
// the last one lands exactly on the delta. Stacks with other moves like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps);

    Vec2 m_delta;
    float m_height;
    int m_jumps;
    Vec2 m_startPosition;
    Vec2 m_endPosition;
    Vec2 m_previousPosition;
};

}  // namespace engine
