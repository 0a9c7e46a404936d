/*
 * Turns an absolute destination into a MoveBy delta at start time; the delta is zero until then.
 */
#include "engine/actions/MoveTo.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

MoveTo::MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), m_targetPosition(position) {}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_targetPosition);
}

// The end is set to the destination itself, so no rounding from start + delta gets in.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_targetPosition - m_startPosition;
    m_endPosition = m_targetPosition;
}

}  // namespace engine
