#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action of no duration: its first step applies update(1) once and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    bool step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool m_done = false;
};

}  // namespace engine
