/*
 * Waits by inheriting the empty update(), while the inherited step() counts the time.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

}  // namespace engine
