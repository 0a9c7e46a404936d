/*
 * Hides the target as soon as the action is updated; the progress value plays no part.
 */
#include "engine/actions/Hide.h"

#include "engine/nodes/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

}  // namespace engine
