#pragma once

#include <vector>

#include "DressUp/Polygon.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

class ItemTouchDelegate;

// A picture that takes touches itself: while on the stage it is a swallowing targeted handler at its
// touch priority, claims a touch that begins inside its transformed outline and reports the touch to
// its listeners in the order they were added. Not touchable until told.
class ItemBase : public engine::Sprite, public engine::TouchDelegate {
public:
    ~ItemBase() override;
    const char* getClassName() const override { return "ItemBase"; }

    void setTouchable(bool touchable) { m_bTouchable = touchable; }
    bool getTouchable() const { return m_bTouchable; }
    // Applied at once while registered, otherwise at the next registration.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_iTouchPriority; }
    // Not owned, not retained; a second add of the same listener changes nothing.
    void addItemTouchDelegate(ItemTouchDelegate* delegate);

    void onEnter() override;
    void onExit() override;
    // The four corners of the content rectangle in world coordinates, counter-clockwise from (0, 0).
    virtual Polygon getPolygon() const;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    ItemBase() = default;

private:
    using Notification = void (ItemTouchDelegate::*)(ItemBase*, engine::Touch*);
    void notifyDelegates(Notification notification, engine::Touch* touch);

    std::vector<ItemTouchDelegate*> m_vDelegates;
    int m_iTouchPriority = 0;
    bool m_bTouchable = false;
};
