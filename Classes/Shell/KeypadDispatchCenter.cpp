/*
 * Keeps a stack-like list of registered objects and hands the back key to the newest one that is a
 * KeypadDelegate, passing over the others. An object may be registered more than once, and each
 * registration holds its own reference, so every addDelegate needs its removeDelegate.
 */
#include "Shell/KeypadDispatchCenter.h"

#include <algorithm>

#include "Shell/KeypadDelegate.h"
#include "engine/base/Log.h"

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    static KeypadDispatchCenter* instance = new KeypadDispatchCenter();
    return instance;
}

void KeypadDispatchCenter::addDelegate(engine::Ref* object) {
    if (!object) {
        engine::log("KeypadDispatchCenter::addDelegate: no object");
        return;
    }
    object->retain();
    m_pDelegates.push_back(object);
}

void KeypadDispatchCenter::removeDelegate(engine::Ref* object) {
    auto found = std::find(m_pDelegates.rbegin(), m_pDelegates.rend(), object);
    if (found == m_pDelegates.rend()) return;
    // base() of a reverse iterator points one element past it, hence the step with std::next: in
    // A, B, A the last A is erased and the first stays.
    m_pDelegates.erase(std::next(found).base());
    object->release();
}

void KeypadDispatchCenter::onKeyBack() {
    for (auto it = m_pDelegates.rbegin(); it != m_pDelegates.rend(); ++it) {
        auto* delegate = dynamic_cast<KeypadDelegate*>(*it);
        if (!delegate) {
            engine::log("==== Delegate is null ====");
            continue;
        }
        // The answer may take the scene off the stage (and out of this list); keep it alive until
        // the call returns.
        engine::Ref* object = *it;
        object->retain();
        delegate->keyBackClicked();
        object->release();
        return;
    }
}
