#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/KeypadDispatcher.h"

// Routes the back key from the engine to the object registered last that is a KeypadDelegate.
// Scenes register while they are on the stage, so the scene that entered last answers.
class KeypadDispatchCenter : public engine::Ref, public engine::KeypadListener {
public:
    // The one instance, kept for the life of the process.
    static KeypadDispatchCenter* getInstance();

    // Appends `object` and retains it while it stays registered.
    void addDelegate(engine::Ref* object);
    // Drops the most recent registration of `object` and releases it.
    void removeDelegate(engine::Ref* object);

    void onKeyBack() override;

private:
    KeypadDispatchCenter() = default;

    std::vector<engine::Ref*> m_pDelegates;
};
