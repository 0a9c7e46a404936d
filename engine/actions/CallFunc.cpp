/*
 * Runs a stored function when update() is reached, but only between a start and a stop, while the
 * action has a target.
 */
#include "engine/actions/CallFunc.h"

#include <utility>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

CallFunc::CallFunc(std::function<void()> function) : m_function(std::move(function)) {}

CallFunc* CallFunc::clone() const {
    return create(m_function);
}

void CallFunc::update(float) {
    if (m_target && m_function) m_function();
}

}  // namespace engine
