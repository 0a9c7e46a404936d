#include "engine/actions/RepeatForever.h"

#include <limits>

#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logWarning("RepeatForever::create: action is null");
        return nullptr;
    }
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(ActionInterval* action)
    : ActionInterval(std::numeric_limits<float>::infinity()), m_inner(action) {
    m_inner->retain();
}

RepeatForever::~RepeatForever() {
    m_inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    m_elapsed += dt;
    m_hasStepped = true;
    advance(dt);
}

// Inside a composite the time arrives as a total; only the part not seen yet is run.
void RepeatForever::applyTime(double elapsed) {
    const double dt = elapsed - m_elapsed;
    if (dt <= 0.0) return;
    m_elapsed = elapsed;
    advance(dt);
}

void RepeatForever::advance(double dt) {
    if (!m_target) return;
    const unsigned int run = runSerial();
    m_inner->step(static_cast<float>(dt));
    while (run == runSerial() && m_inner->isDone()) {
        const double overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (m_inner->getDuration() <= kTimeEpsilon) return;
        // A slightly negative overshoot (the end tolerance) is carried too, so laps do not drift.
        m_inner->step(static_cast<float>(overshoot));
    }
}

}  // namespace engine
