#pragma once

#include "engine/actions/ProgressFromTo.h"

namespace engine {

// Moves a progress bar's percentage from wherever it is at the start to a value. On a target that is
// not a ProgressBar it logs and does nothing.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    ProgressTo(float duration, float toPercentage);
};

}  // namespace engine
