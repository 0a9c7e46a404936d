#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressBar;

// Moves a progress bar's percentage from one value to another. On a target that is not a ProgressBar
// it logs and does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ProgressFromTo(float duration, float fromPercentage, float toPercentage);
    // The target as a progress bar, or null after logging why not.
    static ProgressBar* progressBarOf(Node* target, const char* action);

    float m_from;
    float m_to;
    ProgressBar* m_bar = nullptr;
};

}  // namespace engine
