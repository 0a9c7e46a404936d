/*
 * Wraps an inner action in a fast-starting curve; halfway through, the eased progress is already
 * about 0.707.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (!action) {
        logWarning("EaseSineOut::create: action is null");
        return nullptr;
    }
    auto* eased = new EaseSineOut(action);
    eased->autorelease();
    return eased;
}

EaseSineOut* EaseSineOut::clone() const {
    return create(m_inner->clone());
}

float EaseSineOut::ease(float t) const {
    // Needs no special end case: the sine is flat at its peak, so rounding in pi / 2 does not
    // show.
    return std::sin(t * std::numbers::pi_v<float> / 2.f);
}

}  // namespace engine
