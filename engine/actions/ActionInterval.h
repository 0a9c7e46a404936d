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
    bool isDone() const override;
    void step(float dt) override;

    double getElapsed() const { return m_elapsed; }

protected:
    // A negative or NaN duration is logged and taken as 0.
    explicit ActionInterval(float duration);

    double m_elapsed = 0.0;
    bool m_hasStepped = false;
};

}  // namespace engine
