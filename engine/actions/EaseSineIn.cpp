/*
 * Wraps an inner action in a slow-starting curve; halfway through, the eased progress is only
 * about 0.293.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    if (!action) {
        logWarning("EaseSineIn::create: action is null");
        return nullptr;
    }
    auto* eased = new EaseSineIn(action);
    eased->autorelease();
    return eased;
}

EaseSineIn* EaseSineIn::clone() const {
    return create(m_inner->clone());
}

float EaseSineIn::ease(float t) const {
    // pi / 2 is rounded in float, so the end is returned directly instead of relying on the cosine
    // being zero.
    if (t >= 1.f) return 1.f;
    return 1.f - std::cos(t * std::numbers::pi_v<float> / 2.f);
}

}  // namespace engine
