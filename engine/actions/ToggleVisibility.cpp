/*
 * Inverts the target's visibility on every update call, so a second call undoes the first; without
 * a target nothing happens.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/nodes/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

void ToggleVisibility::update(float) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

}  // namespace engine
