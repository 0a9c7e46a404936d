#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action on another node than the one running this, e.g. inside a sequence of its parent.
class TargetedAction : public ActionInterval {
public:
    // A null target or action is logged and gives null.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;

    TargetedAction* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;
    void applyTime(double elapsed) override;

    Node* getForcedTarget() const { return m_forcedTarget; }

private:
    TargetedAction(Node* target, FiniteTimeAction* action);

    Node* m_forcedTarget;        // retained
    FiniteTimeAction* m_action;  // retained
};

}  // namespace engine
