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

float FiniteTimeAction::progressAt(double elapsed, double duration) {
    if (reachedEnd(elapsed, duration)) return 1.f;
    if (elapsed <= 0.0) return 0.f;
    return static_cast<float>(elapsed / duration);
}

}  // namespace engine
