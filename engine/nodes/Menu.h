#pragma once

#include <initializer_list>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/TrackedTouch.h"

namespace engine {

class MenuItem;

// A layer of pressable items (its MenuItem children). Like every layer it is placed by its lower-left
// corner, and it starts at the centre of the design area, so items at (0, 0) sit in the middle of the
// screen. It registers for touches at kDefaultTouchPriority and swallows the touches it claims; it
// claims a touch only when the touch begins on an enabled, visible item (front-most first), selects
// that item while the finger is on it and activates it when the finger lifts over it. One finger at a
// time. Colour and opacity cascade to the items. A parent that forwards touches may call the touch
// call-ins directly.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;
    static constexpr float kDefaultPadding = 5.f;

    static Menu* create();
    // Null items are logged and skipped.
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);
    const char* getClassName() const override { return "Menu"; }

    // A disabled menu claims no touch and activates nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Lays the children out in a column (first on top) or a row (first on the left), centred on the
    // menu's origin, with `padding` units between neighbours' bounding boxes.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onExit() override;
    void unregisterWithTouchDispatcher() override;

protected:
    Menu() = default;
    // The enabled, visible item under the touch, front-most first; null for none.
    MenuItem* itemForTouch(const Touch* touch);

private:
    void select(MenuItem* item);
    void releaseSelection();
    void forgetTouch();

    MenuItem* m_selectedItem = nullptr;  // retained while a finger is on it
    detail::TrackedTouch m_touch;
    bool m_enabled = true;
};

}  // namespace engine
