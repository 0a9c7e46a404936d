/*
 * Validates the duration and resets the clock on each start, so one action can run again.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/base/Log.h"

namespace engine {

ActionInterval::ActionInterval(float duration) {
    // Written as a negation because NaN fails every comparison.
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

}  // namespace engine
