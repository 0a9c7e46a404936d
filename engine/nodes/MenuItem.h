#pragma once

#include <functional>

#include "engine/nodes/Node.h"

namespace engine {

// Something a menu can press: a node centred on its position with a callback that receives the item.
// The menu selects it while a finger is on it and activates it when the finger lifts over it. Items
// cascade colour and opacity to their children, so a menu's fade reaches their pictures.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;
    virtual bool initWithCallback(Callback callback);
    const char* getClassName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Calls the callback with this item when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The area that takes touches, in the parent's space: the content rectangle as placed, scaled and
    // rotated (so an item scaled flat takes no touches).
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;

    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

}  // namespace engine
