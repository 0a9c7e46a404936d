#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the node running the action from its parent, by default with clean-up (its actions and
// timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}

    bool m_cleanup;
};

}  // namespace engine
