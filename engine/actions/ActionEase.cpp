/*
 * Ties an inner action's start, stop and lifetime to the ease, and drives it through update() with
 * reshaped progress, so the inner action's own elapsed time never advances.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

// The duration is read from the action here, so it must not be null.
ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), m_inner(action) {
    m_inner->retain();
}

ActionEase::~ActionEase() {
    m_inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    m_inner->addFootprint(footprint);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    m_inner->update(ease(t));
}

}  // namespace engine
