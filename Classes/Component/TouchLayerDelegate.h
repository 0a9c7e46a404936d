#pragma once

// Told by the race's full-screen touch layer whenever a touch begins anywhere on the screen.
class TouchLayerDelegate {
public:
    virtual ~TouchLayerDelegate() = default;
    virtual void touchDidBegan() {}
};
