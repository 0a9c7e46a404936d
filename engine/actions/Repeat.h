#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action `times` times in a row, restarting it for every lap; laps hand over time exactly like
// the parts of a Sequence. An inner action of no duration runs all its laps at once.
class Repeat : public ActionInterval {
public:
    // A null action is logged and gives null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;
    void applyTime(double elapsed) override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }
    unsigned int getTimes() const { return m_times; }
    unsigned int getCompletedLaps() const { return m_completed; }

private:
    Repeat(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* m_inner;  // retained
    unsigned int m_times;
    unsigned int m_completed = 0;
};

}  // namespace engine
