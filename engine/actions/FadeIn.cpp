/*
 * Creates and copies fades whose end opacity is fixed, leaving only the duration.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(m_duration);
}

}  // namespace engine
