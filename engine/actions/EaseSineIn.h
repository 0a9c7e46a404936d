#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slowly and speeds up along a quarter sine wave: 1 - cos(t * pi / 2).
class EaseSineIn : public ActionEase {
public:
    // A null action is logged and gives null.
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace engine
