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

// Two lines cover every plain action; a larger one is rare and only fetched less far ahead.
void Action::addFootprint(ActionFootprint& footprint) const {
    footprint.add(this, 128);
}

void FiniteTimeAction::applyTime(double elapsed) {
    update(progressAt(elapsed, m_duration));
}

}  // namespace engine
