#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts fast and slows down along a quarter sine wave: sin(t * pi / 2).
class EaseSineOut : public ActionEase {
public:
    // A null action is logged and gives null.
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace engine
