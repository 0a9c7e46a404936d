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
    : ActionInterval(std::numeric_limits<float>::infinity()),
      m_inner(action),
      m_innerIsRepeat(dynamic_cast<RepeatForever*>(action) != nullptr) {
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

void RepeatForever::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    m_inner->addFootprint(footprint);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Most frames stay within a lap; the lap change is kept out of line so this part inlines.
inline void RepeatForever::advance(double dt) {
    if (!m_target) return;
    const unsigned int run = runSerial();
    const float lapStep = static_cast<float>(dt);
    const bool lapEnded = m_innerIsRepeat ? m_inner->step(lapStep) : m_inner->ActionInterval::step(lapStep);
    if (lapEnded) nextLaps(run);
}

bool RepeatForever::step(float dt) {
    m_elapsed += dt;
    m_hasStepped = true;
    advance(dt);
    return false;
}

// Inside a composite the time arrives as a total; only the part not seen yet is run.
void RepeatForever::applyTime(double elapsed) {
    const double dt = elapsed - m_elapsed;
    if (dt <= 0.0) return;
    m_elapsed = elapsed;
    advance(dt);
}

void RepeatForever::nextLaps(unsigned int run) {
    bool lapEnded = true;
    while (lapEnded && run == runSerial()) {
        const double overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        if (m_inner->getDuration() <= kTimeEpsilon) return;
        // A slightly negative overshoot (the end tolerance) is carried too, so laps do not drift.
        lapEnded = m_inner->step(static_cast<float>(overshoot));
    }
}

}  // namespace engine
