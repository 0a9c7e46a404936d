/*
 * Creates and copies fades to a fixed end opacity, so clones need only the duration.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(m_duration);
}

}  // namespace engine
