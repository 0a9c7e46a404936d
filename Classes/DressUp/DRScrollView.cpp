/*
 * Sorts the touches claimed by the engine's scroll view into taps and scrolls and tells a
 * delegate. The start of a touch clears the moved flag and stores the starting point; moves
 * compare against that point and may set the flag; the end reports a tap only if the flag is still
 * clear. Moves and ends go to the base view first, so it has handled them before the delegate
 * hears. The limits for over-scrolling are worked out separately.
 */
#include "DressUp/DRScrollView.h"

#include <cmath>

#include "DressUp/DRScrollViewDelegate.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace {

constexpr double kHorizontalOverScroll = 0.2;

engine::TouchDispatcher* touchDispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

}  // namespace

DRScrollView* DRScrollView::create(const engine::Size& viewSize) {
    auto* view = new DRScrollView();
    if (!view->initWithViewSize(viewSize, nullptr)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

void DRScrollView::registerWithTouchDispatcher() {
    // Ahead of the panel below it, and without swallowing, so the panel still claims the touch.
    touchDispatcher()->addTargetedDelegate(this, kDefaultTouchPriority, false);
}

bool DRScrollView::onTouchBegan(engine::Touch* touch) {
    m_bMoved = false;
    // A new finger takes over: the one followed so far is let go where a cancel would leave it, and
    // its later events no longer reach this view.
    if (engine::Touch* previous = m_touch.get()) {
        engine::ScrollView::onTouchCancelled(previous);
        touchDispatcher()->releaseTouch(this, previous);
    }
    clearTouchState();
    // The base view decides the claim. The null check must come before the location is read, and
    // the delegate hears only of claimed touches.
    const bool claimed = engine::ScrollView::onTouchBegan(touch);
    engine::logDebug("DRScrollView::touchBegan => %d", claimed ? 1 : 0);
    if (!touch) return false;
    m_touchStart = touch->getLocation();
    if (claimed && m_pDelegate) m_pDelegate->scrollViewTouchBegin(touch->getLocation());
    return claimed;
}

void DRScrollView::onTouchMoved(engine::Touch* touch) {
    engine::ScrollView::onTouchMoved(touch);
    const engine::Vec2& location = touch->getLocation();
    const bool vertical = getDirection() != Direction::Horizontal;
    const bool horizontal = getDirection() != Direction::Vertical;
    // The flag stays set for the rest of the touch: starting at y = 100, a move to 105 is already
    // a scroll, and returning to 101 does not make it a tap again. Movement across the scroll axis
    // does not count, so a purely sideways drag in a vertical view still ends as a tap.
    if (vertical && std::fabs(location.y - m_touchStart.y) >= m_fVerticalThreshold) m_bMoved = true;
    if (horizontal && std::fabs(location.x - m_touchStart.x) >= m_fHorizontalThreshold) m_bMoved = true;
    if (m_bMoved && m_pDelegate) m_pDelegate->scrollViewWillScroll();
}

void DRScrollView::onTouchEnded(engine::Touch* touch) {
    engine::ScrollView::onTouchEnded(touch);
    if (!m_bMoved && m_pDelegate) m_pDelegate->scrollViewTouchEnd(touch->getLocation());
}

void DRScrollView::updateInset() {
    const engine::Vec2 high = maxContainerOffset();
    const engine::Vec2 low = minContainerOffset();
    const engine::Size& view = getViewSize();
    // Widens the offset range at both ends. For a 500 x 400 view with offsets from (0, -600) to
    // (0, 0) and the default ratios, the limits become (-100, -640) and (100, 40). The ratios are
    // read here, so changing one has no effect on the limits until this runs again.
    m_maxInset = engine::Vec2(static_cast<float>(high.x + view.width * kHorizontalOverScroll),
                              high.y + view.height * m_fVerticalRatioBottom);
    m_minInset = engine::Vec2(static_cast<float>(low.x - view.width * kHorizontalOverScroll),
                              low.y - view.height * m_fVerticalRatioTop);
}
