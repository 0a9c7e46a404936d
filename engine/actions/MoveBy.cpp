/*
 * Moves a node along a straight path measured from its position at the start. Each update compares
 * the node with the position last written and shifts the whole path by the difference.
 */
#include "engine/actions/MoveBy.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    m_endPosition = m_startPosition + m_delta;
    m_previousPosition = m_startPosition;
}

void MoveBy::applyTime(double elapsed) {
    update(progressAt(elapsed, m_duration));
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // If the last update wrote x = 10 and the node is now at 13, both ends move by 3 and the
    // outside change is kept.
    const Vec2 drift = m_target->getPosition() - m_previousPosition;
    m_startPosition += drift;
    m_endPosition += drift;
    const Vec2 position = along(m_startPosition, m_delta, m_endPosition, t);
    m_target->setPosition(position);
    m_previousPosition = position;
}

}  // namespace engine
