#include "engine/actions/ActionInterval.h"

#include "engine/base/Log.h"

namespace engine {

ActionInterval::ActionInterval(float duration) {
    if (!(duration >= 0.f)) {
        logWarning("ActionInterval: duration %f taken as 0", static_cast<double>(duration));
        duration = 0.f;
    }
    m_duration = duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_hasStepped = false;
}

// Before the first step even a zero-length action is still pending, so the manager counts it as running.
bool ActionInterval::isDone() const {
    return m_hasStepped && reachedEnd(m_elapsed, m_duration);
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    m_hasStepped = true;
    applyTime(m_elapsed);
}

}  // namespace engine
