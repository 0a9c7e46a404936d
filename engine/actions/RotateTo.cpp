/*
 * Works out the shorter signed turn when the action starts, then applies a share of it on each
 * update.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), m_degrees(degrees) {}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startRotation = target->getRotation();
    // fmod leaves a value within 360 either way, so one correction is enough: from 350 to 10 gives
    // -340, then +20.
    float turn = std::fmod(m_degrees - m_startRotation, 360.f);
    if (turn > 180.f) turn -= 360.f;
    if (turn < -180.f) turn += 360.f;
    m_turn = turn;
}

void RotateTo::update(float t) {
    if (!m_target) return;
    m_target->setRotation(m_startRotation + m_turn * t);
}

}  // namespace engine
