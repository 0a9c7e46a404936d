#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

// Hops the target to an absolute position (see JumpBy).
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    JumpTo(float duration, const Vec2& position, float height, int jumps);

    Vec2 m_targetPosition;
};

}  // namespace engine
