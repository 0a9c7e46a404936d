#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

// Moves the target to an absolute position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    MoveTo(float duration, const Vec2& position);

    Vec2 m_targetPosition;
};

}  // namespace engine
