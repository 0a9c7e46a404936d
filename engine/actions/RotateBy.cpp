/*
 * Turns a node by a fixed angle from its rotation at the start.
 */
#include "engine/actions/RotateBy.h"

#include "engine/nodes/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), m_degrees(degrees) {}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startRotation = target->getRotation();
}

void RotateBy::applyTime(double elapsed) {
    update(progressAt(elapsed, m_duration));
}

void RotateBy::update(float t) {
    if (!m_target) return;
    // Computed from the start angle, not the current one, so rotation set by others meanwhile is
    // overwritten. From 30 by 90 degrees, t = 0.5 gives 75.
    m_target->setRotation(m_startRotation + m_degrees * t);
}

}  // namespace engine
