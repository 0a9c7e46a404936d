/*
 * Detaches the target from its parent when updated, passing on the clean-up choice, which a clone
 * keeps as well.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/nodes/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf(cleanup);
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(m_cleanup);
}

void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

}  // namespace engine
