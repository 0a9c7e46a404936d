/*
 * Sets the target's position in a single update, ignoring progress; a clone carries the same
 * position.
 */
#include "engine/actions/Place.h"

#include "engine/nodes/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place(position);
    action->autorelease();
    return action;
}

Place* Place::clone() const {
    return create(m_position);
}

void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

}  // namespace engine
