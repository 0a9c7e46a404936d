/*
 * Keeps the bookkeeping of a run: starting and stopping both change the serial, while stopping
 * clears only the current target.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
    ++m_runSerial;
}

void Action::stop() {
    m_target = nullptr;
    ++m_runSerial;
}

void Action::update(float) {}

void FiniteTimeAction::applyTime(double elapsed) {
    update(progressAt(elapsed, m_duration));
}

}  // namespace engine
