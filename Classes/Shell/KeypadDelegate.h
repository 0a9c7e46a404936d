#pragma once

// A scene that answers the hardware back key routed by KeypadDispatchCenter.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
};
