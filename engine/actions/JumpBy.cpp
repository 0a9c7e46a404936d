/*
 * Moves a node along a straight path and adds a parabolic hop to y. Each update first shifts the
 * path by whatever else moved the node since the last one, so startWithTarget must run before
 * update.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) {
        logWarning("JumpBy: %d jumps taken as 0", jumps);
        jumps = 0;
    }
    auto* action = new JumpBy(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : ActionInterval(duration), m_delta(delta), m_height(height), m_jumps(jumps) {}

JumpBy* JumpBy::clone() const {
    return create(m_duration, m_delta, m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    m_endPosition = m_startPosition + m_delta;
    m_previousPosition = m_startPosition;
}

void JumpBy::update(float t) {
    if (!m_target) return;
    const Vec2 drift = m_target->getPosition() - m_previousPosition;
    m_startPosition += drift;
    m_endPosition += drift;
    // The fraction within the current hop: with 2 jumps, t = 0.25 gives 0.5 and a hop of the full
    // height, while t = 1 gives 0 and no hop.
    const float frac = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    const float hop = m_height * 4.f * frac * (1.f - frac);
    Vec2 position = along(m_startPosition, m_delta, m_endPosition, t);
    position.y += hop;
    m_target->setPosition(position);
    m_previousPosition = position;
}

}  // namespace engine
