/*
 * Blends each axis from the scale found at the start to its own end value. The requested factors
 * stay unchanged, so clones and restarts can use them again.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/nodes/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration),
      m_endScaleX(scaleX),
      m_endScaleY(scaleY),
      m_scaleX(scaleX),
      m_scaleY(scaleY) {}

ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_scaleX, m_scaleY);
}

// Resets the ends on each start, since a subclass may have replaced them during an earlier run.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
    m_endScaleX = m_scaleX;
    m_endScaleY = m_scaleY;
}

// The axes share the progress but have separate ranges, so an uneven scale can change proportions
// on the way.
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScale(along(m_startScaleX, m_endScaleX - m_startScaleX, m_endScaleX, t),
                       along(m_startScaleY, m_endScaleY - m_startScaleY, m_endScaleY, t));
}

}  // namespace engine
