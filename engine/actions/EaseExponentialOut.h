#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts very fast and settles exponentially: 1 - 2^(-10 t), exactly 1 at the end.
class EaseExponentialOut : public ActionEase {
public:
    // A null action is logged and gives null.
    static EaseExponentialOut* create(ActionInterval* action);

    EaseExponentialOut* clone() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace engine
