#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/actions/ActionStorage.h"

namespace engine {

class Action;
class Node;

// Runs every node's actions once per frame. Running actions are retained here; actions of a paused
// target stay but do not advance. Adding, removing or finishing actions during a step is safe. A target's
// entry stays while the target lives, even without actions, so its next action allocates nothing; it
// goes with removeAllActionsFromTarget (clean-up and death).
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
    // Pauses the actions the target has now. Unlike pauseTarget, a target the manager has never seen is
    // left alone and gets no pause record (a node leaving the stage starts later actions paused itself).
    void pauseTargetIfKnown(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by `dt`.
    void update(float dt);

private:
    // One target's actions. Elements live by value in one array (a frame walks them in order); they are
    // addressed by index, since a step may add targets and so move the array.
    struct Element {
        Node* target = nullptr;  // null once the element is dropped and waits for compaction
        // Removed actions leave a null slot while the list is locked; compaction drops them. In the
        // action storage, so the list usually lies next to the first actions it holds.
        ActionVector<Action*> actions;
        uint32_t live = 0;        // non-null slots
        uint32_t stepLimit = 0;   // slots present when the current update began; later ones wait a frame
        uint64_t stepSerial = 0;  // the update stepLimit was taken for
        // The span its actions read as they step (see ActionFootprint), asked for a few elements ahead.
        uintptr_t warmFrom = 0;
        uint32_t warmLines = 0;
        bool paused = false;
        bool leaving = false;  // the target left or died: drop the element once it is empty
    };
    static constexpr size_t kNoElement = static_cast<size_t>(-1);

    // The action an update is stepping (null between steps). A step may run a nested update, so these
    // form a chain, innermost first. Removing an action that is in the chain stops it but holds its
    // reference until the outermost step of it returns: it must not be freed while its code runs, and
    // the slot already owns a reference, so no retain and release per step is needed.
    struct StepFrame {
        Action* action;
        StepFrame* outer;
        uint32_t deferredReleases;
    };

    size_t find(const Node* target) const;
    size_t findOrCreate(Node* target, bool paused);
    // Takes every action off the element (stopping each) but keeps the element itself.
    void clearElement(size_t element);
    void detachAt(size_t element, size_t slot);
    // Hands the reference of a removed action to the outermost step of it; false when none is running.
    bool deferRelease(Action* action);
    // Drops the element's removed slots, and the element itself once it is leaving, empty and unpaused.
    // Deferred (m_dirtyElements) while a step or a clearing pass is in progress, so the indices those
    // loops use stay valid.
    void removeElementIfEmpty(size_t element);
    void purge();
    // Squeezes dropped elements out of the array and renumbers the index.
    void compact();
    // Records how many slots the element has, once per update.
    void snapStepLimit(Element& element);
    // Widens the element's warm span by the new action's footprint.
    static void noteFootprint(Element& element, const Action* action);
    // Asks the memory for what stepping the element will read.
    static void warm(const Element& element);

    std::vector<Element> m_elements;  // in order of the targets' first action
    // Element indices by target: a scan of m_elements per lookup made starting N actions O(N^2). Its
    // entries are in the action storage, so a new target's first action allocates nothing either.
    std::unordered_map<const Node*, size_t, std::hash<const Node*>, std::equal_to<const Node*>,
                       ActionAllocator<std::pair<const Node* const, size_t>>>
        m_byTarget;
    // Elements that may have become empty while the lists were locked, for purge() to look at.
    std::vector<size_t> m_dirtyElements;
    // Dropped elements still in the array. Dropping leaves a hole and compaction runs once they are
    // half of it, so removing N targets one by one is linear rather than an erase each.
    size_t m_droppedElements = 0;
    StepFrame* m_stepFrame = nullptr;
    int m_lockDepth = 0;
    uint64_t m_updateSerial = 0;
    bool m_updating = false;
};

}  // namespace engine
