/*
 * Derives visibility from progress alone, after saving the target's own visibility at the start.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

Blink* Blink::create(float duration, int times) {
    if (times < 1) {
        logWarning("Blink: %d blinks taken as 1", times);
        times = 1;
    }
    auto* action = new Blink(duration, times);
    action->autorelease();
    return action;
}

Blink::Blink(float duration, int times) : ActionInterval(duration), m_times(times) {}

Blink* Blink::clone() const {
    return create(m_duration, m_times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop(), which clears m_target.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    const float slice = 1.f / static_cast<float>(m_times);
    // With 2 blinks a slice is 0.5: t = 0.2 leaves 0.2, below 0.25, so hidden; t = 0.8 leaves 0.3,
    // so shown.
    m_target->setVisible(std::fmod(t, slice) > slice / 2.f);
}

}  // namespace engine
