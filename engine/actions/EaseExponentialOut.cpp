/*
 * Builds an ease around an inner action and supplies the curve that turns linear progress into
 * fast-then-slow progress.
 */
#include "engine/actions/EaseExponentialOut.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    if (!action) {
        logWarning("EaseExponentialOut::create: action is null");
        return nullptr;
    }
    auto* eased = new EaseExponentialOut(action);
    eased->autorelease();
    return eased;
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(m_inner->clone());
}

float EaseExponentialOut::ease(float t) const {
    // The formula alone ends at 1 - 2^-10, about 0.999, so the end is pinned.
    if (t >= 1.f) return 1.f;
    return 1.f - std::pow(2.f, -10.f * t);
}

}  // namespace engine
