#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

// Marked done before the effect runs, so a callback that counts its target's running actions no longer
// sees this one.
bool ActionInstant::step(float) {
    m_done = true;
    update(1.f);
    return m_done;
}

}  // namespace engine
