/*
 * Hands the current target to a stored function when update() is reached; without a target the
 * call is skipped, so the function never receives null.
 */
#include "engine/actions/CallFuncN.h"

#include <utility>

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN(std::move(function));
    action->autorelease();
    return action;
}

CallFuncN::CallFuncN(std::function<void(Node*)> function) : m_function(std::move(function)) {}

CallFuncN* CallFuncN::clone() const {
    return create(m_function);
}

void CallFuncN::update(float) {
    if (m_target && m_function) m_function(m_target);
}

}  // namespace engine
