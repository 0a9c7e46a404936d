#pragma once

#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"

namespace engine {

// A full-screen node that can take touches and hardware keys while it is on the stage. Enabled
// handlers register when the layer enters the stage and unregister when it leaves; enabling on the
// stage registers at once. By default a layer registers as a targeted touch handler with its priority
// (0) and swallowing (on); subclasses may register differently by overriding registerWithTouchDispatcher.
class Layer : public Node, public TouchDelegate, public KeypadListener {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;
    const char* getClassName() const override { return "Layer"; }

    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Applied at once when the layer is registered.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    bool onTouchBegan(Touch* touch) override;

protected:
    Layer() = default;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_swallowsTouches = true;
    int m_touchPriority = 0;
};

}  // namespace engine
