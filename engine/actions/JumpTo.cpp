/*
 * Reuses JumpBy's hopping by working out the delta when the action starts, as the node's position
 * is not known earlier.
 */
#include "engine/actions/JumpTo.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0) {
        logWarning("JumpTo: %d jumps taken as 0", jumps);
        jumps = 0;
    }
    auto* action = new JumpTo(duration, position, height, jumps);
    action->autorelease();
    return action;
}

JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : JumpBy(duration, Vec2(), height, jumps), m_targetPosition(position) {}

JumpTo* JumpTo::clone() const {
    return create(m_duration, m_targetPosition, m_height, m_jumps);
}

// The base call must come first, as it records the start position. From (10, 0) to (50, 20) the
// delta becomes (40, 20).
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_targetPosition - m_startPosition;
    m_endPosition = m_targetPosition;
}

}  // namespace engine
