#pragma once

#include <cstddef>

#include "engine/actions/ActionStorage.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// The span of memory an action reads as it steps. Actions come from the action storage in the order
// they are made, so a tree made in one go lies in one short span that the manager can ask the memory
// for ahead of the frame reaching it.
struct ActionFootprint {
    const char* low = nullptr;
    const char* high = nullptr;  // one past the end

    void add(const void* block, size_t bytes) {
        const char* begin = static_cast<const char*>(block);
        if (!low || begin < low) low = begin;
        if (!high || begin + bytes > high) high = begin + bytes;
    }
};

// Something that changes a node over time. The action manager retains running actions and steps them
// once per frame; `update(t)` receives the progress from 0 to 1.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Actions live in the action storage: see BlockStorage.
    static void* operator new(size_t bytes) { return allocateActionBlock(bytes); }
    static void operator delete(void* block, size_t bytes) { freeActionBlock(block, bytes); }

    // A fresh, unstarted copy with the same parameters (and the same inner actions, copied).
    virtual Action* clone() const = 0;
    // Prepares to run on `target` (records start values); called once per run.
    virtual void startWithTarget(Node* target);
    // Ends the run and forgets the target; safe to call on an action that is not running.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by `dt` seconds of game time and returns isDone() as it stands afterwards, which saves the
    // manager a second call per frame. An action that overrides isDone() overrides this too.
    virtual bool step(float dt) = 0;
    // Applies progress `t` in [0, 1] (bounce and similar eases may overshoot it).
    virtual void update(float t);
    // Adds this action's memory; composites add their parts' too.
    virtual void addFootprint(ActionFootprint& footprint) const;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // Composite actions compare this before and after running a part: a part's callback may stop or
    // restart the whole action, and then the rest of the step must not run.
    unsigned int runSerial() const { return m_runSerial; }

    // The tag first: it fills the room Ref leaves after its count, which keeps every action smaller.
    int m_tag = kInvalidTag;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;

private:
    unsigned int m_runSerial = 0;  // changes on every start and stop
};

// An action with a length in seconds (0 for instants).
//
// Timing rule: a run's elapsed time is the sum of the steps since the start, and the progress is
// elapsed / duration clamped to [0, 1]; an elapsed time within kTimeEpsilon of the end counts as the end,
// so fixed 1/60 s steps never slip a frame through float rounding. A duration of 0 completes at once.
class FiniteTimeAction : public Action {
public:
    static constexpr double kTimeEpsilon = 1e-5;

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    FiniteTimeAction* clone() const override = 0;

    // Applies the state `elapsed` seconds after the start. Composite actions drive their parts through
    // this, so time crosses from one part to the next without rounding; the default is
    // update(progressAt(elapsed, duration)).
    virtual void applyTime(double elapsed);

    static bool reachedEnd(double elapsed, double duration) { return elapsed >= duration - kTimeEpsilon; }
    static float progressAt(double elapsed, double duration) {
        if (reachedEnd(elapsed, duration)) return 1.f;
        if (elapsed <= 0.0) return 0.f;
        return static_cast<float>(elapsed / duration);
    }

protected:
    float m_duration = 0.f;
};

}  // namespace engine
