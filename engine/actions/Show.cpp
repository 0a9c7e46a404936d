/*
 * Makes the target node visible on update, whatever the progress value; without a target it does
 * nothing.
 */
#include "engine/actions/Show.h"

#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

}  // namespace engine
