/*
 * Drives a progress bar between two fixed percentages. The target is cast once at the start and
 * the result kept in m_bar, which update and stop share; a null m_bar turns updates into no-ops.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/base/Log.h"
#include "engine/nodes/ProgressBar.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo(duration, fromPercentage, toPercentage);
    action->autorelease();
    return action;
}

ProgressFromTo::ProgressFromTo(float duration, float fromPercentage, float toPercentage)
    : ActionInterval(duration), m_from(fromPercentage), m_to(toPercentage) {}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_from, m_to);
}

// The caller passes its own action name so the log names the right class. A null target also fails
// the cast and is logged as "null".
ProgressBar* ProgressFromTo::progressBarOf(Node* target, const char* action) {
    auto* bar = dynamic_cast<ProgressBar*>(target);
    if (!bar)
        logError("%s: target x%p (%s) is not a ProgressBar", action, static_cast<void*>(target),
                 target ? target->getClassName() : "null");
    return bar;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_bar = progressBarOf(target, "ProgressFromTo");
}

// Drops the bar pointer, which is not retained, so later updates do nothing until the next start.
void ProgressFromTo::stop() {
    m_bar = nullptr;
    ActionInterval::stop();
}

void ProgressFromTo::update(float t) {
    if (m_bar) m_bar->setPercentage(along(m_from, m_to - m_from, m_to, t));
}

}  // namespace engine
