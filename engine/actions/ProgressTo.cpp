/*
 * Reuses ProgressFromTo's update but replaces its start value with the bar's current percentage on
 * each start.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/nodes/ProgressBar.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo(duration, toPercentage);
    action->autorelease();
    return action;
}

ProgressTo::ProgressTo(float duration, float toPercentage) : ProgressFromTo(duration, 0.f, toPercentage) {}

ProgressTo* ProgressTo::clone() const {
    return create(m_duration, m_to);
}

// Calls ActionInterval directly, skipping ProgressFromTo's start, so the cast runs once and a
// failure is logged as ProgressTo.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_bar = progressBarOf(target, "ProgressTo");
    if (m_bar) m_from = m_bar->getPercentage();
}

}  // namespace engine
