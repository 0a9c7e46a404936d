#include "engine/core/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {

constexpr uintptr_t kLine = 64;
// A frame steps a target in a few hundred nanoseconds when its actions are at hand and several times
// that when it waits for them: this many elements ahead, the memory has them ready in time.
constexpr size_t kWarmAhead = 6;
// Longer spans are cut to their newest end, where the root and the action list lie.
constexpr uintptr_t kMaxWarmLines = 24;

}  // namespace

ActionManager::ActionManager() {
    m_elements.reserve(64);
}

// Targets may already be gone, so actions are released without being stopped.
ActionManager::~ActionManager() {
    for (Element& element : m_elements)
        for (Action* action : element.actions)
            safeRelease(action);
}

size_t ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? kNoElement : it->second;
}

size_t ActionManager::findOrCreate(Node* target, bool paused) {
    const size_t found = find(target);
    if (found != kNoElement) {
        // An off-stage target holds all its actions; an existing pause is never lifted here.
        Element& element = m_elements[found];
        element.paused = element.paused || paused;
        element.leaving = false;
        return found;
    }
    const size_t index = m_elements.size();
    Element& element = m_elements.emplace_back();
    element.target = target;
    element.paused = paused;
    element.actions.reserve(2);
    m_byTarget.emplace(target, index);
    return index;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logWarning("ActionManager::addAction: %s is null", action ? "target" : "action");
        return;
    }
    if (action->getTarget()) {
        logWarning("ActionManager::addAction: action x%p is already running", static_cast<void*>(action));
        return;
    }
    Element& element = m_elements[findOrCreate(target, paused)];
    // During an update, the element's slots are counted before the first one is added.
    if (m_updating) snapStepLimit(element);
    action->retain();
    element.actions.push_back(action);
    ++element.live;
    noteFootprint(element, action);
    action->startWithTarget(target);
}

// The element is not referred to across stop(): a stopping action may start others and so move the array.
void ActionManager::detachAt(size_t element, size_t slot) {
    Element& e = m_elements[element];
    Action* action = e.actions[slot];
    e.actions[slot] = nullptr;
    --e.live;
    action->stop();
    if (!deferRelease(action)) action->release();
}

bool ActionManager::deferRelease(Action* action) {
    StepFrame* owner = nullptr;
    for (StepFrame* frame = m_stepFrame; frame; frame = frame->outer)
        if (frame->action == action) owner = frame;
    if (!owner) return false;
    ++owner->deferredReleases;
    return true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const size_t element = find(action->getOriginalTarget());
    if (element == kNoElement) return;
    const ActionVector<Action*>& actions = m_elements[element].actions;
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end()) return;
    ++m_lockDepth;
    detachAt(element, static_cast<size_t>(it - actions.begin()));
    --m_lockDepth;
    removeElementIfEmpty(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    const size_t element = find(target);
    if (element == kNoElement) return;
    const ActionVector<Action*>& actions = m_elements[element].actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] && actions[i]->getTag() == tag) {
            ++m_lockDepth;
            detachAt(element, i);
            --m_lockDepth;
            removeElementIfEmpty(element);
            return;
        }
    }
}

void ActionManager::clearElement(size_t element) {
    ++m_lockDepth;
    for (size_t i = 0; i < m_elements[element].actions.size(); ++i)
        if (m_elements[element].actions[i]) detachAt(element, i);
    --m_lockDepth;
}

// Clean-up forgets a pause too: the target is leaving or going away.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    const size_t element = find(target);
    if (element == kNoElement) return;
    clearElement(element);
    m_elements[element].paused = false;
    m_elements[element].leaving = true;
    removeElementIfEmpty(element);
}

void ActionManager::removeAllActions() {
    ++m_lockDepth;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i].target) continue;
        clearElement(i);
        m_elements[i].paused = false;
        m_elements[i].leaving = true;
        m_dirtyElements.push_back(i);
    }
    --m_lockDepth;
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::getActionByTag: invalid tag");
        return nullptr;
    }
    const size_t element = find(target);
    if (element == kNoElement) return nullptr;
    for (Action* action : m_elements[element].actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const size_t element = find(target);
    if (element == kNoElement) return 0;
    const ActionVector<Action*>& actions = m_elements[element].actions;
    return static_cast<size_t>(std::count_if(
        actions.begin(), actions.end(), [](const Action* action) { return action && !action->isDone(); }));
}

// Pausing a target without actions keeps an empty element, so actions it starts later wait too.
void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    m_elements[findOrCreate(target, true)].paused = true;
}

void ActionManager::pauseTargetIfKnown(Node* target) {
    const size_t element = find(target);
    if (element != kNoElement) m_elements[element].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    const size_t element = find(target);
    if (element == kNoElement) return;
    m_elements[element].paused = false;
    removeElementIfEmpty(element);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const size_t element = find(target);
    return element != kNoElement && m_elements[element].paused;
}

void ActionManager::removeElementIfEmpty(size_t element) {
    m_dirtyElements.push_back(element);
    purge();
}

void ActionManager::purge() {
    if (m_lockDepth > 0 || m_dirtyElements.empty()) return;
    for (size_t index : m_dirtyElements) {
        Element& element = m_elements[index];
        if (!element.target) continue;  // listed twice
        std::erase(element.actions, nullptr);
        if (element.live > 0 || element.paused || !element.leaving) continue;
        m_byTarget.erase(element.target);
        element.target = nullptr;
        ActionVector<Action*>().swap(element.actions);
        ++m_droppedElements;
    }
    m_dirtyElements.clear();
    while (!m_elements.empty() && !m_elements.back().target) {
        m_elements.pop_back();
        --m_droppedElements;
    }
    if (m_droppedElements * 2 > m_elements.size()) compact();
}

void ActionManager::compact() {
    size_t kept = 0;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i].target) continue;
        if (kept != i) {
            m_elements[kept] = std::move(m_elements[i]);
            m_byTarget[m_elements[kept].target] = kept;
        }
        ++kept;
    }
    m_elements.resize(kept);
    m_droppedElements = 0;
    // A scene of many nodes has gone; its array need not stay.
    if (m_elements.capacity() > 256 && m_elements.capacity() > 4 * kept) m_elements.shrink_to_fit();
}

void ActionManager::snapStepLimit(Element& element) {
    if (element.stepSerial == m_updateSerial) return;
    element.stepSerial = m_updateSerial;
    element.stepLimit = static_cast<uint32_t>(element.actions.size());
}

void ActionManager::noteFootprint(Element& element, const Action* action) {
    ActionFootprint footprint;
    const auto* from = reinterpret_cast<const char*>(element.warmFrom);
    if (element.live > 1 && element.warmLines > 0) footprint.add(from, element.warmLines * kLine);
    action->addFootprint(footprint);
    footprint.add(element.actions.data(), element.actions.capacity() * sizeof(Action*));
    const auto low = reinterpret_cast<uintptr_t>(footprint.low);
    const auto high = reinterpret_cast<uintptr_t>(footprint.high);
    const uintptr_t lines = std::min((high - low + kLine - 1) / kLine, kMaxWarmLines);
    element.warmFrom = high - lines * kLine;
    element.warmLines = static_cast<uint32_t>(lines);
}

// Stale spans (of actions gone since) are harmless: a prefetch never faults. Inlined by force: out of
// line, the compiler finds that the function changes nothing and drops the call.
[[gnu::always_inline]] inline void ActionManager::warm(const Element& element) {
    if (element.paused || element.live == 0) return;
    for (uint32_t line = 0; line < element.warmLines; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(element.warmFrom + line * kLine));
    __builtin_prefetch(element.target);
}

void ActionManager::update(float dt) {
    ++m_lockDepth;
    const bool wasUpdating = m_updating;
    m_updating = true;
    ++m_updateSerial;
    StepFrame frame{nullptr, m_stepFrame, 0};
    m_stepFrame = &frame;
    // Targets and actions added during this update start stepping with the next one. Slots only grow
    // while locked, so each element's count is taken when it is reached or first added to, whichever
    // comes first: one pass over the elements instead of two.
    const size_t elementCount = m_elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        if (e + kWarmAhead < elementCount) warm(m_elements[e + kWarmAhead]);
        Element* element = &m_elements[e];
        snapStepLimit(*element);
        if (!element->target || element->paused || element->live == 0) continue;
        // An action may remove and release its own target; keep it alive until its actions are done.
        Node* target = element->target;
        target->retain();
        const size_t limit = element->stepLimit;
        for (size_t i = 0; i < limit; ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            frame.action = action;
            const bool done = action->step(dt);
            frame.action = nullptr;
            element = &m_elements[e];  // the step may have added targets
            if (frame.deferredReleases > 0) [[unlikely]] {
                // Removed during its own step (and perhaps started again): only now may it go.
                for (; frame.deferredReleases > 0; --frame.deferredReleases)
                    action->release();
                element = &m_elements[e];
            } else if (done && element->actions[i] == action) {
                detachAt(e, i);
                m_dirtyElements.push_back(e);
                element = &m_elements[e];
            }
            if (element->paused) break;
        }
        target->release();
    }
    m_stepFrame = frame.outer;
    m_updating = wasUpdating;
    --m_lockDepth;
    purge();
}

}  // namespace engine
