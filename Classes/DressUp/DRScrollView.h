#pragma once

#include "engine/nodes/ScrollView.h"

class DRScrollViewDelegate;

// The engine's scroll view told apart into taps and scrolls: a touch becomes a scroll once it has moved
// the threshold (5 units) along the scroll axis from where it began; a touch that ends before that is a
// tap. Over-scroll allowance: a fifth of the view width sideways, the vertical ratios (0.1 each) of the
// view height past the top and bottom ends, fixed when the content size is set.
class DRScrollView : public engine::ScrollView {
public:
    static constexpr float kDefaultThreshold = 5.f;
    static constexpr float kDefaultVerticalRatio = 0.1f;

    // Null (logged) for an unusable size.
    static DRScrollView* create(const engine::Size& viewSize);
    const char* getClassName() const override { return "DRScrollView"; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Not owned; null for none.
    virtual void SetDRScrollViewDelegate(DRScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    void SetVerticalRatioTop(float ratio) { m_fVerticalRatioTop = ratio; }
    void SetVerticalRatioBottom(float ratio) { m_fVerticalRatioBottom = ratio; }
    // The current touch has become a scroll.
    bool isMoved() const { return m_bMoved; }

protected:
    DRScrollView() = default;
    void updateInset() override;

private:
    DRScrollViewDelegate* m_pDelegate = nullptr;
    float m_fVerticalRatioTop = kDefaultVerticalRatio;
    float m_fVerticalRatioBottom = kDefaultVerticalRatio;
    float m_fHorizontalThreshold = kDefaultThreshold;
    float m_fVerticalThreshold = kDefaultThreshold;
    bool m_bMoved = false;
    engine::Vec2 m_touchStart;
};
