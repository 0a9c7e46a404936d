/*
 * Plays one action a fixed number of times by turning the total elapsed time into a count of ended
 * laps plus a rest inside the current lap. update scales its fraction to seconds and leaves the
 * lap changes to applyTime. Calls into the inner action may stop or restart the repeat, so
 * applyTime compares the run serial afterwards and gives up when it has changed.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        logWarning("Repeat::create: action is null");
        return nullptr;
    }
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      m_inner(action),
      m_times(times) {
    m_inner->retain();
}

Repeat::~Repeat() {
    m_inner->release();
}

Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_inner->startWithTarget(target);
}

void Repeat::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    m_inner->addFootprint(footprint);
}

void Repeat::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    applyTime(static_cast<double>(t) * m_duration);
}

void Repeat::applyTime(double elapsed) {
    if (!m_target) return;
    const unsigned int run = runSerial();
    const double lap = m_inner->getDuration();
    unsigned int due = m_times;  // laps that have ended by `elapsed`
    if (lap > 0.0) {
        // With a lap of 0.5 s and 3 times, 1.2 s gives 2 ended laps and leaves 0.2 s for the
        // third. The quotient is compared as a double first, so one too large for unsigned int is
        // not cast.
        const double laps = std::floor((elapsed + kTimeEpsilon) / lap);
        if (laps < static_cast<double>(m_times)) due = laps > 0.0 ? static_cast<unsigned int>(laps) : 0u;
    }
    if (due < m_completed) {
        // An ease turned time back: replay from the lap it now falls in.
        m_inner->stop();
        m_completed = due;
        m_inner->startWithTarget(m_target);
        if (run != runSerial()) return;
    }
    while (m_completed < due) {
        // The full lap is applied before the stop, so the inner action gets its end time however
        // far the step jumped.
        m_inner->applyTime(lap);
        if (run != runSerial()) return;
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_completed < m_times) m_inner->applyTime(elapsed - static_cast<double>(m_completed) * lap);
}

}  // namespace engine
