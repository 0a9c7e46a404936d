#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action that runs for its duration. Each step adds dt to the elapsed time and then applies the
// progress (see FiniteTimeAction for the rule); it is done once the elapsed time reaches the duration,
// so a duration of 0 completes on its first step with update(1).
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    // Before the first step even a zero-length action is still pending, so the manager counts it as running.
    bool isDone() const override { return m_hasStepped && reachedEnd(m_elapsed, m_duration); }
    // RepeatForever is the only subclass that overrides this: it steps any other inner action through
    // ActionInterval::step directly, which spares a virtual call per frame.
    bool step(float dt) override {
        m_elapsed += dt;
        m_hasStepped = true;
        applyTime(m_elapsed);
        return ActionInterval::isDone();
    }

    double getElapsed() const { return m_elapsed; }

protected:
    // A negative or NaN duration is logged and taken as 0.
    explicit ActionInterval(float duration);

    // `start` moved `t` of the way by `delta`, landing on `end` at t = 1. Adding the scaled delta,
    // rather than blending both ends, keeps an axis that does not move exactly where it is.
    template <class T>
    static T along(const T& start, const T& delta, const T& end, float t) {
        return t == 1.f ? end : start + delta * t;
    }

    double m_elapsed = 0.0;
    bool m_hasStepped = false;
};

}  // namespace engine
