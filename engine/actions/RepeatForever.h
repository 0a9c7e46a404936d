#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action again and again, carrying the time past each lap's end into the next lap. It is never
// done, and its duration is infinite, so a Sequence never moves past it. An inner action of no duration
// runs one lap per step.
class RepeatForever : public ActionInterval {
public:
    // A null action is logged and gives null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    bool isDone() const override { return false; }
    bool step(float dt) override;
    void applyTime(double elapsed) override;

    ActionInterval* getInnerAction() const { return m_inner; }

private:
    explicit RepeatForever(ActionInterval* action);
    void advance(double dt);
    // Starts the next lap while the inner action keeps finishing within the step; `run` is the run
    // serial from before the step, so a callback that stopped or restarted this ends the loop.
    void nextLaps(unsigned int run);

    ActionInterval* m_inner;  // retained
    bool m_innerIsRepeat;     // the one kind of inner action whose step() is its own
};

}  // namespace engine
