/*
 * Follows one finger across a set of items and fires the one it lifts over. onTouchBegan() claims
 * the touch and selects an item, onTouchMoved() shifts the selection as the finger slides, and
 * onTouchEnded() deselects and activates. m_touch holds the finger and m_selectedItem a retained
 * item; the second may be null while the first is still tracked, when the finger is between items.
 * Leaving the stage or unregistering drops both.
 */
#include "engine/nodes/Menu.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    safeRelease(m_selectedItem);
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    // The menu is normally off the stage here, so this records the wish and onEnter() registers
    // with the priority and swallowing set above.
    setTouchEnabled(true);
    for (MenuItem* item : items) {
        if (!item) {
            logError("Menu: skipping a null item");
            continue;
        }
        addChild(item);
    }
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortAllChildren();
    // Starting at minus one padding leaves gaps only between items. Heights 40 and 20 with padding
    // 5 total 65, so top starts at 32.5 and the centres land at 12.5 and -22.5.
    float height = -padding;
    for (const Node* child : m_children)
        height += child->getBoundingBox().size.height + padding;
    float top = height * 0.5f;
    for (Node* child : m_children) {
        const float h = child->getBoundingBox().size.height;
        child->setPosition(Vec2(0.f, top - h * 0.5f));
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortAllChildren();
    // Same scheme from the left: widths 30 and 50 with padding 10 total 90, giving centres at -30
    // and 20.
    float width = -padding;
    for (const Node* child : m_children)
        width += child->getBoundingBox().size.width + padding;
    float left = -width * 0.5f;
    for (Node* child : m_children) {
        const float w = child->getBoundingBox().size.width;
        child->setPosition(Vec2(left + w * 0.5f, 0.f));
        left += w + padding;
    }
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
    sortAllChildren();
    // Children are walked from last to first after sorting, so where items overlap the one in
    // front wins.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // rect() is in the parent's space, so the touch is converted to that space and not to the
        // item's own.
        const Vec2 local = item->getParent()->convertToNodeSpace(touch->getLocation());
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!touch || !m_enabled || !detail::acceptsTouches(this) || m_touch.isBusy()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_touch.track(touch);
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!m_touch.isTracking(touch)) return;
    MenuItem* item = itemForTouch(touch);
    // Off all items this is null, which just clears the selection; the finger stays tracked and
    // can slide back onto an item.
    if (item != m_selectedItem) select(item);
}

void Menu::onTouchEnded(Touch* touch) {
    if (!m_touch.isTracking(touch)) return;
    m_touch.clear();
    MenuItem* pressed = m_selectedItem;
    if (!pressed) return;
    // The selection's reference now belongs to this call: the callback may remove the menu (nothing of
    // it is touched afterwards) or the item, which must live until the call returns.
    m_selectedItem = nullptr;
    pressed->unselected();
    // The hit test is repeated at lift-off, so an item hidden, disabled or moved away during the
    // press does not fire.
    if (m_enabled && itemForTouch(touch) == pressed) pressed->activate();
    pressed->release();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (m_touch.isTracking(touch)) forgetTouch();
}

void Menu::onExit() {
    // Layer::onExit() unregisters only when touch is enabled, so a menu fed by its parent needs
    // this call of its own. A second forgetTouch() finds nothing left to do.
    forgetTouch();
    Layer::onExit();
}

void Menu::unregisterWithTouchDispatcher() {
    forgetTouch();
    Layer::unregisterWithTouchDispatcher();
}

void Menu::forgetTouch() {
    // The finger's end will not reach a menu that is off the stage or unregistered.
    m_touch.clear();
    releaseSelection();
}

void Menu::select(MenuItem* item) {
    releaseSelection();
    if (!item) return;
    item->retain();
    m_selectedItem = item;
    item->selected();
}

void Menu::releaseSelection() {
    MenuItem* item = m_selectedItem;
    if (!item) return;
    // Cleared before unselected() runs, so an override that calls back into the menu finds no
    // selection to release twice.
    m_selectedItem = nullptr;
    item->unselected();
    item->release();
}

}  // namespace engine
