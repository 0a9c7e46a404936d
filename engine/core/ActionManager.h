#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every node's actions once per frame. Running actions are retained here; actions of a paused
// target stay but do not advance. Adding, removing or finishing actions during a step is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; `paused` holds it until the target is resumed (off-stage nodes).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by `dt`.
    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    Element* findOrCreate(Node* target, bool paused);
    // Takes every action off the element (stopping each) but keeps the element itself.
    void clearElement(Element* element);
    void detachAt(Element* element, size_t index);
    // Drop removed slots and empty elements; deferred (m_dirty) while a step or a clearing pass is in
    // progress, so the indices those loops use stay valid.
    void removeElementIfEmpty(Element* element);
    void purge();
    // Records how many slots the element has, once per update.
    void snapStepLimit(Element* element);

    std::vector<Element*> m_elements;  // in order of the targets' first action
    // The same elements by target: a scan of m_elements per lookup made starting N actions O(N^2).
    std::unordered_map<const Node*, Element*> m_byTarget;
    int m_lockDepth = 0;
    uint64_t m_updateSerial = 0;
    bool m_updating = false;
    bool m_dirty = false;
};

}  // namespace engine
