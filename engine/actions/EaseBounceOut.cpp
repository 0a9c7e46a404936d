/*
 * Reshapes an inner action's progress so that it reaches the end early and bounces before
 * settling.
 */
#include "engine/actions/EaseBounceOut.h"

#include "engine/base/Log.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    if (!action) {
        logWarning("EaseBounceOut::create: action is null");
        return nullptr;
    }
    auto* eased = new EaseBounceOut(action);
    eased->autorelease();
    return eased;
}

EaseBounceOut* EaseBounceOut::clone() const {
    // The inner action is cloned too, since sharing it would mix the run state of both eases.
    return create(m_inner->clone());
}

// Four parabolas, each bounce a quarter as high as the one before.
float EaseBounceOut::ease(float t) const {
    constexpr float kStretch = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t >= 1.f) return 1.f;
    if (t < 1.f / kSpan) return kStretch * t * t;
    if (t < 2.f / kSpan) {
        // Centres the parabola on its low point, where the result is 0.75; at either edge t is 0.5
        // / 2.75 away, which adds 0.25 and meets its neighbours at 1.
        t -= 1.5f / kSpan;
        return kStretch * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kStretch * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kStretch * t * t + 0.984375f;
}

}  // namespace engine
