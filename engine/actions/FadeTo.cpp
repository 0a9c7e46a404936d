/*
 * Blends the target's opacity from the value found at the start to a fixed end value, rounding to
 * whole steps on each update.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_toOpacity(opacity) {}

FadeTo* FadeTo::clone() const {
    return create(m_duration, m_toOpacity);
}

// The starting opacity is read on each start, so a restarted fade continues from what the node
// shows then.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fromOpacity = target->getOpacity();
}

// Works in float and rounds to nearest, so 127.5 becomes 128.
void FadeTo::update(float t) {
    if (!m_target) return;
    const float from = m_fromOpacity;
    const float to = m_toOpacity;
    const float value = along(from, to - from, to, t);
    // Eases may overshoot; the clamp keeps the conversion defined.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 255.f))));
}

}  // namespace engine
