#pragma once

namespace engine {
class Node;
}

// Hears every press on a scene's button bar; the scene tells the buttons apart by their tags
// (ButtonsLayer::kTagHome, kTagPhoto, kTagReset, kTagNext).
class ButtonsDelegate {
public:
    virtual ~ButtonsDelegate() = default;
    virtual void onButtonClicked(engine::Node* node) = 0;
};
