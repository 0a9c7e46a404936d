#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Arrives like a dropped ball: reaches the end, bounces back three times with shrinking height, and settles
// on it.
class EaseBounceOut : public ActionEase {
public:
    // A null action is logged and gives null.
    static EaseBounceOut* create(ActionInterval* action);

    EaseBounceOut* clone() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace engine
