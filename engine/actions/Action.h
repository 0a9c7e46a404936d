#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager retains running actions and steps them
// once per frame; `update(t)` receives the progress from 0 to 1.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy with the same parameters (and the same inner actions, copied).
    virtual Action* clone() const = 0;
    // Prepares to run on `target` (records start values); called once per run.
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by `dt` seconds of game time.
    virtual void step(float dt) = 0;
    // Applies progress `t` in [0, 1] (bounce and similar eases may overshoot it).
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a length in seconds (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float m_duration = 0.f;
};

}  // namespace engine
