/*
 * Holds a callback and the enabled and selected flags that a menu drives. Selection merely records
 * state for subclasses to show; activation is a separate call that does not look at it.
 */
#include "engine/nodes/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // A disabled item or an empty callback makes this a no-op, so the std::function is not called
    // while empty.
    if (!m_enabled || !m_callback) return;
    // Called through a copy: the callback may replace itself (or remove this item) while it runs.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

}  // namespace engine
