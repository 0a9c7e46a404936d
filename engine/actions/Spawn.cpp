/*
 * Feeds the same elapsed time to a group of actions, each of which ends at its own duration.
 * update scales its fraction to seconds for applyTime, which walks the parts in list order and
 * uses m_finished to leave out those already ended. A part's callback may stop or restart the
 * group, so the run serial is checked after each part.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

// Shared by both create overloads and clone; it filters out nulls, so the constructor can use the
// parts unchecked.
template <class Range>
Spawn* Spawn::createFrom(const Range& actions) {
    ActionVector<FiniteTimeAction*> parts;
    parts.reserve(actions.size());
    size_t index = 0;
    for (FiniteTimeAction* action : actions) {
        if (action)
            parts.push_back(action);
        else
            logWarning("Spawn::create: action %zu is null, skipped", index);
        ++index;
    }
    if (parts.empty()) {
        logWarning("Spawn::create: no actions");
        return nullptr;
    }
    auto* spawn = new Spawn(std::move(parts));
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createFrom(actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions);
}

// m_finished takes its size from the member m_parts, not from the moved-from parameter, which
// relies on m_parts being declared first.
Spawn::Spawn(ActionVector<FiniteTimeAction*> parts)
    : ActionInterval(0.f), m_parts(std::move(parts)), m_finished(m_parts.size(), 0) {
    float longest = 0.f;
    for (FiniteTimeAction* part : m_parts) {
        part->retain();
        longest = std::max(longest, part->getDuration());
    }
    m_duration = longest;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* part : m_parts)
        part->release();
}

Spawn* Spawn::clone() const {
    ActionVector<FiniteTimeAction*> parts;
    parts.reserve(m_parts.size());
    for (const FiniteTimeAction* part : m_parts)
        parts.push_back(part->clone());
    return createFrom(parts);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_finished.begin(), m_finished.end(), 0);
    for (FiniteTimeAction* part : m_parts)
        part->startWithTarget(target);
}

void Spawn::addFootprint(ActionFootprint& footprint) const {
    Action::addFootprint(footprint);
    footprint.add(m_parts.data(), m_parts.size() * sizeof(FiniteTimeAction*));
    footprint.add(m_finished.data(), m_finished.size());
    for (const FiniteTimeAction* part : m_parts)
        part->addFootprint(footprint);
}

void Spawn::stop() {
    for (FiniteTimeAction* part : m_parts)
        part->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    applyTime(static_cast<double>(t) * m_duration);
}

void Spawn::applyTime(double elapsed) {
    if (!m_target) return;
    const unsigned int run = runSerial();
    for (size_t i = 0; i < m_parts.size(); ++i) {
        // With durations 0.5 and 2, a step to 0.6 s updates both and marks the first; at 0.8 s
        // only the second is updated. If time turns back to 0.3 s, the first runs again and loses
        // its mark.
        const bool ended = reachedEnd(elapsed, m_parts[i]->getDuration());
        if (m_finished[i] && ended) continue;
        m_parts[i]->applyTime(elapsed);
        // Leaves before the mark is written, because a restart has already cleared the marks for
        // its own run.
        if (run != runSerial()) return;
        m_finished[i] = ended;
    }
}

}  // namespace engine
