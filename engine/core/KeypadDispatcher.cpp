#include "engine/core/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void KeypadDispatcher::addListener(KeypadListener* listener) {
    if (!listener) {
        logError("KeypadDispatcher: ignoring a null listener");
        return;
    }
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
        logWarning("KeypadDispatcher: listener %p is already registered", static_cast<void*>(listener));
        return;
    }
    m_listeners.push_back(listener);
}

void KeypadDispatcher::removeListener(KeypadListener* listener) {
    std::erase(m_listeners, listener);
}

bool KeypadDispatcher::dispatchKey(KeyCode key) {
    if (m_listeners.empty()) return false;
    // Only one listener is called and the list is not touched after the call, so the listener
    // may change the list freely.
    KeypadListener* top = m_listeners.back();
    switch (key) {
        case KeyCode::Back:
            top->onKeyBack();
            break;
        case KeyCode::Menu:
            top->onKeyMenu();
            break;
    }
    return true;
}

}  // namespace engine
