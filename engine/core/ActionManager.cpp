#include "engine/core/ActionManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    // Removed actions leave a null slot while the list is locked; purge() compacts them.
    std::vector<Action*> actions;
    size_t live = 0;          // non-null slots
    size_t stepLimit = 0;     // slots present when the current update began; later ones wait a frame
    uint64_t stepSerial = 0;  // the update stepLimit was taken for
    bool paused = false;
};

ActionManager::ActionManager() {
    m_elements.reserve(64);
}

// Targets may already be gone, so actions are released without being stopped.
ActionManager::~ActionManager() {
    for (Element* element : m_elements) {
        for (Action* action : element->actions)
            safeRelease(action);
        delete element;
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

ActionManager::Element* ActionManager::findOrCreate(Node* target, bool paused) {
    if (Element* element = find(target)) {
        // An off-stage target holds all its actions; an existing pause is never lifted here.
        element->paused = element->paused || paused;
        return element;
    }
    auto* element = new Element;
    element->target = target;
    element->paused = paused;
    element->actions.reserve(4);
    m_elements.push_back(element);
    m_byTarget.emplace(target, element);
    return element;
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
    Element* element = findOrCreate(target, paused);
    // During an update, the element's slots are counted before the first one is added.
    if (m_updating) snapStepLimit(element);
    action->retain();
    element->actions.push_back(action);
    ++element->live;
    action->startWithTarget(target);
}

void ActionManager::detachAt(Element* element, size_t index) {
    Action* action = element->actions[index];
    element->actions[index] = nullptr;
    --element->live;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end()) return;
    detachAt(element, static_cast<size_t>(it - element->actions.begin()));
    removeElementIfEmpty(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            detachAt(element, i);
            removeElementIfEmpty(element);
            return;
        }
    }
}

void ActionManager::clearElement(Element* element) {
    ++m_lockDepth;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i]) detachAt(element, i);
    --m_lockDepth;
}

// Clean-up forgets a pause too: the target is leaving or going away.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    clearElement(element);
    element->paused = false;
    removeElementIfEmpty(element);
}

void ActionManager::removeAllActions() {
    ++m_lockDepth;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        clearElement(m_elements[i]);
        m_elements[i]->paused = false;
    }
    --m_lockDepth;
    m_dirty = true;
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::getActionByTag: invalid tag");
        return nullptr;
    }
    const Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(),
                      [](const Action* action) { return action && !action->isDone(); }));
}

// Pausing a target without actions keeps an empty element, so actions it starts later wait too.
void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    findOrCreate(target, true)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    element->paused = false;
    removeElementIfEmpty(element);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::removeElementIfEmpty(Element* element) {
    if (m_lockDepth > 0) {
        m_dirty = true;
        return;
    }
    std::erase(element->actions, nullptr);
    if (element->live > 0 || element->paused) return;
    std::erase(m_elements, element);
    m_byTarget.erase(element->target);
    delete element;
}

void ActionManager::purge() {
    if (m_lockDepth > 0 || !m_dirty) return;
    m_dirty = false;
    std::erase_if(m_elements, [this](Element* element) {
        std::erase(element->actions, nullptr);
        if (element->live > 0 || element->paused) return false;
        m_byTarget.erase(element->target);
        delete element;
        return true;
    });
}

void ActionManager::snapStepLimit(Element* element) {
    if (element->stepSerial == m_updateSerial) return;
    element->stepSerial = m_updateSerial;
    element->stepLimit = element->actions.size();
}

void ActionManager::update(float dt) {
    ++m_lockDepth;
    const bool wasUpdating = m_updating;
    m_updating = true;
    ++m_updateSerial;
    // Targets and actions added during this update start stepping with the next one. Slots only grow
    // while locked, so each element's count is taken when it is reached or first added to, whichever
    // comes first: one pass over the elements instead of two.
    const size_t elementCount = m_elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = m_elements[e];
        if (element->stepSerial != m_updateSerial) {
            element->stepSerial = m_updateSerial;
            element->stepLimit = element->actions.size();
        }
        if (element->paused || element->live == 0) continue;
        // An action may remove and release its own target; keep it alive until its actions are done.
        Node* target = element->target;
        target->retain();
        for (size_t i = 0; i < element->stepLimit && !element->paused; ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            action->retain();
            action->step(dt);
            if (element->actions[i] == action && action->isDone()) detachAt(element, i);
            action->release();
        }
        target->release();
    }
    m_updating = wasUpdating;
    --m_lockDepth;
    purge();
}

}  // namespace engine
