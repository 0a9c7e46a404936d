#pragma once

#include <vector>

namespace engine {

// Receives the hardware keys. Both call-ins do nothing by default.
class KeypadListener {
public:
    virtual ~KeypadListener() = default;
    virtual void onKeyBack() {}
    virtual void onKeyMenu() {}
};

enum class KeyCode { Back, Menu };

// Hands each key to the most recently added listener only, like a stack: the scene or dialog on
// top answers the back key. Listeners may add or remove listeners (themselves included) while
// being called.
class KeypadDispatcher {
public:
    KeypadDispatcher() { m_listeners.reserve(8); }

    // Adding a listener that is already registered is a logged no-op (it keeps its place).
    void addListener(KeypadListener* listener);
    void removeListener(KeypadListener* listener);
    // False when no listener is registered.
    bool dispatchKey(KeyCode key);

private:
    std::vector<KeypadListener*> m_listeners;
};

}  // namespace engine
