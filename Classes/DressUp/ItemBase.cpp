/*
 * Ties a sprite's touch handling to its time on the stage. onEnter registers it with the
 * dispatcher and onExit removes it; in between, onTouchBegan decides by flag and outline whether
 * to claim a touch. Claimed touches go through notifyDelegates to the listeners, which are held as
 * plain pointers and so must outlive their use here.
 */
#include "DressUp/ItemBase.h"

#include <algorithm>

#include "DressUp/ItemTouchDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace {

engine::TouchDispatcher* touchDispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

}  // namespace

ItemBase::~ItemBase() {
    // The dispatcher must never keep a pointer to a dead item.
    touchDispatcher()->removeDelegate(this);
}

void ItemBase::setTouchPriority(int priority) {
    m_iTouchPriority = priority;
    // Off the stage only the stored value changes, and onEnter registers with it.
    if (touchDispatcher()->hasDelegate(this)) touchDispatcher()->setPriority(priority, this);
}

void ItemBase::addItemTouchDelegate(ItemTouchDelegate* delegate) {
    if (!delegate) return;
    if (std::find(m_vDelegates.begin(), m_vDelegates.end(), delegate) != m_vDelegates.end()) return;
    m_vDelegates.push_back(delegate);
}

void ItemBase::onEnter() {
    touchDispatcher()->addTargetedDelegate(this, m_iTouchPriority, true);
    engine::Sprite::onEnter();
}

void ItemBase::onExit() {
    touchDispatcher()->removeDelegate(this);
    engine::Sprite::onExit();
}

Polygon ItemBase::getPolygon() const {
    const engine::Size& size = getContentSize();
    Polygon outline;
    // Converting each corner separately makes the outline follow rotation and scale, where an
    // upright box would not.
    outline.addVec(convertToWorldSpace(engine::Vec2(0.f, 0.f)));
    outline.addVec(convertToWorldSpace(engine::Vec2(size.width, 0.f)));
    outline.addVec(convertToWorldSpace(engine::Vec2(size.width, size.height)));
    outline.addVec(convertToWorldSpace(engine::Vec2(0.f, size.height)));
    return outline;
}

bool ItemBase::onTouchBegan(engine::Touch* touch) {
    // Only the start of a touch checks the flag; one already claimed is still reported to its end
    // after setTouchable(false).
    if (!m_bTouchable || !touch) return false;
    if (!ptInPolygon(touch->getLocation(), getPolygon())) return false;
    notifyDelegates(&ItemTouchDelegate::itemTouchDidBegan, touch);
    return true;
}

void ItemBase::onTouchMoved(engine::Touch* touch) {
    notifyDelegates(&ItemTouchDelegate::itemTouchDidMoved, touch);
}

void ItemBase::onTouchEnded(engine::Touch* touch) {
    notifyDelegates(&ItemTouchDelegate::itemTouchDidEnded, touch);
}

void ItemBase::onTouchCancelled(engine::Touch* touch) {
    notifyDelegates(&ItemTouchDelegate::itemTouchDidCancel, touch);
}

void ItemBase::notifyDelegates(Notification notification, engine::Touch* touch) {
    // A listener may add listeners while it is told.
    const std::vector<ItemTouchDelegate*> delegates = m_vDelegates;
    // Walking the copy means a listener added during the round hears only the next notification.
    for (ItemTouchDelegate* delegate : delegates)
        (delegate->*notification)(this, touch);
}
