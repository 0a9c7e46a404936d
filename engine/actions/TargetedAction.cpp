/*
 * Forwards start, time and stop to an action bound to a fixed node, while the base class is
 * started with the node that runs this one. That other node only serves as the running check in
 * update and applyTime. Both durations are equal, so times pass through unscaled.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        // If both are null, the message names the target.
        logWarning("TargetedAction::create: %s is null", target ? "action" : "target");
        return nullptr;
    }
    auto* targeted = new TargetedAction(target, action);
    targeted->autorelease();
    return targeted;
}

TargetedAction::TargetedAction(Node* target, FiniteTimeAction* action)
    : ActionInterval(action->getDuration()), m_forcedTarget(target), m_action(action) {
    m_forcedTarget->retain();
    m_action->retain();
}

TargetedAction::~TargetedAction() {
    m_action->release();
    m_forcedTarget->release();
}

// The action is cloned but the node is shared, so the clone acts on the same node.
TargetedAction* TargetedAction::clone() const {
    return create(m_forcedTarget, m_action->clone());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_action->startWithTarget(m_forcedTarget);
}

void TargetedAction::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    m_action->addFootprint(footprint);
}

void TargetedAction::stop() {
    m_action->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (m_target) m_action->update(t);
}

void TargetedAction::applyTime(double elapsed) {
    if (m_target) m_action->applyTime(elapsed);
}

}  // namespace engine
