#pragma once

#include "DressUp/DRScrollViewDelegate.h"
#include "engine/nodes/LayerColor.h"

class DRScrollView;

// A modal full-screen panel: a frame holding a vertical scroll view with a grid of cells, laid out
// from the layout queries a subclass answers. It claims every touch that reaches it (priority -127,
// swallowing); a tap that the scroll view reports as no scroll picks the cell under it, edges
// included.
class SelectBaseLayer : public engine::LayerColor, public DRScrollViewDelegate {
public:
    static constexpr int kTouchPriority = -127;

    const char* getClassName() const override { return "SelectBaseLayer"; }
    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void scrollViewTouchBegin(const engine::Vec2& point) override;
    void scrollViewWillScroll() override;
    void scrollViewTouchEnd(const engine::Vec2& point) override;

    // The layout queries, in design units; cell positions are centres in the scroll container.
    virtual int _getCount() = 0;
    virtual int _getRow() = 0;
    virtual int _getCol() = 0;
    virtual int _getCellWidth() = 0;
    virtual int _getCellHeight() = 0;
    virtual int _getMarginVertical() = 0;
    virtual int _getMarginHorizon() = 0;
    virtual int _getItemXByInx(int index);
    virtual int _getItemYByInx(int index);

    engine::Node* getFrame() const { return m_pFrame; }
    DRScrollView* getScrollView() const { return m_pScrollView; }
    bool isScrolled() const { return m_bScrolled; }

protected:
    SelectBaseLayer() = default;

    // Builds cell `index`; null leaves that place empty.
    virtual engine::Node* _cellAtinx(int index) = 0;
    // `point` is the world point of the tap.
    virtual void _itemDidSelect(int index, const engine::Vec2& point) = 0;

private:
    void _initFrame();

    engine::Node* m_pFrame = nullptr;
    DRScrollView* m_pScrollView = nullptr;
    bool m_bScrolled = false;
};
