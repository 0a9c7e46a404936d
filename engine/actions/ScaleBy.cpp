/*
 * Reuses ScaleTo's update, changing only where the scaling ends.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_scaleX, m_scaleY);
}

// The base start sets the ends to the bare factors, so the products must come after it: scale 2
// with factor 1.5 ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endScaleX = m_startScaleX * m_scaleX;
    m_endScaleY = m_startScaleY * m_scaleY;
}

}  // namespace engine
