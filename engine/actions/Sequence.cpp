/*
 * Lays actions end to end on one timeline and passes the elapsed time to the part it falls in, as
 * time local to that part. update scales its fraction to seconds for applyTime, which calls
 * enterPartAt when the time leaves the window kept by setCurrent. Parts are started and stopped
 * one at a time. Their callbacks may stop or restart the sequence, so the run serial is compared
 * before state is touched again.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

template <class Range>
Sequence* Sequence::createFrom(const Range& actions) {
    ActionVector<FiniteTimeAction*> parts;
    parts.reserve(actions.size());
    size_t index = 0;
    for (FiniteTimeAction* action : actions) {
        if (action)
            parts.push_back(action);
        else
            logWarning("Sequence::create: action %zu is null, skipped", index);
        // Nulls are counted too, so the logged index is the position in the caller's list.
        ++index;
    }
    if (parts.empty()) {
        logWarning("Sequence::create: no actions");
        return nullptr;
    }
    auto* sequence = new Sequence(parts);
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createFrom(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions);
}

// Times are summed as doubles and narrowed once at the end. Durations 0.5, 0 and 1 give the spans
// 0 to 0.5, 0.5 to 0.5 and 0.5 to 1.5.
Sequence::Sequence(const ActionVector<FiniteTimeAction*>& parts) : ActionInterval(0.f) {
    m_parts.reserve(parts.size());
    double end = 0.0;
    for (FiniteTimeAction* part : parts) {
        part->retain();
        const double start = end;
        end += part->getDuration();
        m_parts.push_back({part, start, end});
    }
    m_duration = static_cast<float>(end);
}

Sequence::~Sequence() {
    for (const Part& part : m_parts)
        part.action->release();
}

Sequence* Sequence::clone() const {
    ActionVector<FiniteTimeAction*> parts;
    parts.reserve(m_parts.size());
    for (const Part& part : m_parts)
        parts.push_back(part.action->clone());
    return createFrom(parts);
}

// Starts no part yet: with kNone current, the first applyTime goes through enterPartAt, which
// starts part 0.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    setCurrent(kNone);
    m_currentFinished = false;
}

void Sequence::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    footprint.add(m_parts.data(), m_parts.size() * sizeof(Part));
    for (const Part& part : m_parts)
        part.action->addFootprint(footprint);
}

void Sequence::stop() {
    if (m_current != kNone) m_parts[m_current].action->stop();
    setCurrent(kNone);
    ActionInterval::stop();
}

// The bounds are the thresholds reachedEnd() compares with, so the quick test in applyTime agrees with
// the full one in enterPartAt; with no current part nothing is within them.
void Sequence::setCurrent(size_t index) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    m_current = index;
    if (index == kNone) {
        m_stayFrom = kInfinity;
        m_stayBefore = -kInfinity;
        return;
    }
    // The first part has no lower bound and the last no upper one, so times before the start or
    // past the end stay with them.
    m_stayFrom = index == 0 ? -kInfinity : m_parts[index].start - kTimeEpsilon;
    m_stayBefore = index + 1 == m_parts.size() ? kInfinity : m_parts[index].end - kTimeEpsilon;
}

void Sequence::update(float t) {
    applyTime(static_cast<double>(t) * m_duration);
}

// The part is made current before it starts, so a stop() from inside its start reaches it. False
// means the start itself stopped or restarted the sequence.
bool Sequence::startPart(size_t index) {
    const unsigned int run = runSerial();
    setCurrent(index);
    m_currentFinished = false;
    m_parts[index].action->startWithTarget(m_target);
    return run == runSerial();
}

bool Sequence::enterPartAt(double elapsed, unsigned int run) {
    if (m_current == kNone) {
        if (!startPart(0)) return false;
    } else if (m_current > 0 && !reachedEnd(elapsed, m_parts[m_current].start)) {
        // Finds the latest part already reached, with part 0 as the fallback. For starts 0, 0.5
        // and 1.5, going back from the third part to 0.3 s restarts the first and leaves the
        // second alone.
        size_t index = m_current;
        while (index > 0 && !reachedEnd(elapsed, m_parts[index].start))
            --index;
        m_parts[m_current].action->stop();
        if (!startPart(index)) return false;
    }
    // Hand over every part that ends within this step; each finished part gets exactly one final update.
    while (m_current + 1 < m_parts.size() && reachedEnd(elapsed, m_parts[m_current].end)) {
        // With durations 0.5, 0 and 1, a step to 0.6 s gives the first part 0.5, the second 0, and
        // leaves 0.1 for the third, which applyTime delivers.
        FiniteTimeAction* part = m_parts[m_current].action;
        if (!m_currentFinished) {
            part->applyTime(part->getDuration());
            if (run != runSerial()) return false;
        }
        part->stop();
        if (!startPart(m_current + 1)) return false;
    }
    return true;
}

void Sequence::applyTime(double elapsed) {
    if (!m_target) return;
    const unsigned int run = runSerial();
    // Most steps stay within the current part; the hand-over is out of line so this path stays short.
    const bool within = elapsed >= m_stayFrom && !(elapsed >= m_stayBefore);
    if (!within && !enterPartAt(elapsed, run)) return;
    const Part& current = m_parts[m_current];
    FiniteTimeAction* part = current.action;
    const double local = elapsed - current.start;
    const bool ended = reachedEnd(local, part->getDuration());
    // An ended part is not updated twice at its end, but if time turns back inside it, ended is
    // false and it runs again.
    if (m_currentFinished && ended) return;
    part->applyTime(local);
    // After a restart the flag belongs to the new run and must not be overwritten.
    if (run != runSerial()) return;
    m_currentFinished = ended;
}

}  // namespace engine
