#pragma once

#include "engine/base/Geometry.h"

// Told by a DRScrollView whether a touch was a tap or a scroll. Points are world design units.
class DRScrollViewDelegate {
public:
    virtual ~DRScrollViewDelegate() = default;
    // The view claimed a touch that began at `point`.
    virtual void scrollViewTouchBegin(const engine::Vec2& point) = 0;
    // Every move of a touch that has become a scroll.
    virtual void scrollViewWillScroll() = 0;
    // A claimed touch ended without becoming a scroll, at `point`.
    virtual void scrollViewTouchEnd(const engine::Vec2& point) = 0;
};
