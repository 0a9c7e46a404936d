#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for its duration; a pause inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;

protected:
    using ActionInterval::ActionInterval;
};

}  // namespace engine
