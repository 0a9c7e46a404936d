#pragma once

namespace engine {
class Touch;
}

class ItemBase;

// Listens to the touches an ItemBase has claimed. Every notification does nothing by default.
class ItemTouchDelegate {
public:
    virtual ~ItemTouchDelegate() = default;
    virtual void itemTouchDidBegan(ItemBase* /*item*/, engine::Touch* /*touch*/) {}
    virtual void itemTouchDidMoved(ItemBase* /*item*/, engine::Touch* /*touch*/) {}
    virtual void itemTouchDidEnded(ItemBase* /*item*/, engine::Touch* /*touch*/) {}
    virtual void itemTouchDidCancel(ItemBase* /*item*/, engine::Touch* /*touch*/) {}
};
