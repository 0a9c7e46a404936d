/*
 * Builds a framed, scrolling grid from a subclass's layout queries and turns taps into cell
 * choices. init() makes the frame first, because the scroll view hangs on it, then sizes the
 * content and fills the container. The same two position functions place the cells and test the
 * taps, so a subclass that overrides them moves both. m_bScrolled carries the verdict from the
 * scroll view's begin and will-scroll calls to its end call.
 */
#include "DressUp/SelectBaseLayer.h"

#include <cmath>

#include "Component/VornVisibleRect.h"
#include "DressUp/DRScrollView.h"
#include "engine/base/Log.h"
#include "engine/nodes/NineSliceSprite.h"

namespace {

constexpr const char* kFramePicture = "Content/dress/kuang.png";
const engine::Size kFrameSize(618.f, 645.f);
// The view is created taller than it ends up, so the insets fixed with the content size are those
// of the taller view.
const engine::Size kInitialViewSize(640.f, 845.f);
const engine::Size kViewSize(670.f, 627.f);
const engine::Vec2 kViewPosition(30.f, 10.f);
constexpr float kContentWidth = 550.f;
constexpr int kContentExtraHeight = 70;

bool within(double value, double low, double high) {
    return low <= value && value <= high;
}

}  // namespace

bool SelectBaseLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 128))) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    _initFrame();

    m_pScrollView = DRScrollView::create(kInitialViewSize);
    if (!m_pScrollView) return false;
    m_pScrollView->setPosition(kViewPosition);
    m_pScrollView->setDirection(engine::ScrollView::Direction::Vertical);
    m_pScrollView->SetDRScrollViewDelegate(this);
    m_pFrame->addChild(m_pScrollView);

    const int rows = _getRow();
    // With 3 rows of 200 and a vertical margin of 20 the height is 600 + 40 + 70 = 710. Rows are
    // counted up from y 0, so the extra 70 stays free above the top row.
    const int contentHeight =
        rows * _getCellHeight() + (rows - 1) * _getMarginVertical() + kContentExtraHeight;
    m_pScrollView->setContentSize(engine::Size(kContentWidth, static_cast<float>(contentHeight)));
    m_pScrollView->setViewSize(kViewSize);
    // Brings the top of the content to the top of the view, so the grid opens at its first row: a
    // height of 710 gives 627 - 710 = -83.
    m_pScrollView->setContentOffset(engine::Vec2(0.f, kViewSize.height - static_cast<float>(contentHeight)),
                                    false);

    engine::Node* container = m_pScrollView->getContainer();
    for (int k = 0; k < _getCount(); ++k) {
        engine::Node* cell = _cellAtinx(k);
        // A skipped cell keeps its place in the grid, and a tap there still reports its index.
        if (!cell) continue;
        container->addChild(cell);
        cell->setPosition(static_cast<float>(_getItemXByInx(k)), static_cast<float>(_getItemYByInx(k)));
    }
    return true;
}

void SelectBaseLayer::_initFrame() {
    engine::NineSliceSprite* picture = engine::NineSliceSprite::create(kFramePicture);
    if (picture) {
        picture->setPreferredSize(kFrameSize);
        m_pFrame = picture;
    } else {
        // The texture cache has named the missing picture; the grid still works without its frame.
        m_pFrame = engine::Node::create();
        m_pFrame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_pFrame->setContentSize(kFrameSize);
    }
    addChild(m_pFrame);
    const engine::Vec2 centre = namespaceVorn::VornVisibleRect::getDesignCeneter();
    namespaceVorn::VornVisibleRect::setPosition(m_pFrame, centre.x + 50.f, centre.y + 30.f, false, false,
                                                false);
}

bool SelectBaseLayer::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void SelectBaseLayer::scrollViewTouchBegin(const engine::Vec2& /*point*/) {
    engine::logDebug("SelectBaseLayer::scrollViewTouchBegin");
    m_bScrolled = false;
}

void SelectBaseLayer::scrollViewWillScroll() {
    m_bScrolled = true;
}

void SelectBaseLayer::scrollViewTouchEnd(const engine::Vec2& point) {
    if (m_bScrolled) return;
    const engine::Vec2 local = m_pScrollView->getContainer()->convertToNodeSpace(point);
    // Tap and bounds both drop their fractions, so a cell reaches almost one unit past its right
    // and top edges: with bounds 25 to 225, a tap at 225.9 becomes 225 and hits.
    const double px = std::trunc(local.x);
    const double py = std::trunc(local.y);
    const float halfWidth = static_cast<float>(_getCellWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(_getCellHeight()) * 0.5f;
    for (int k = 0; k < _getCount(); ++k) {
        const int x = _getItemXByInx(k);
        const int y = _getItemYByInx(k);
        engine::logDebug("X :%d,Y:%d", x, y);
        if (within(px, std::trunc(static_cast<float>(x) - halfWidth),
                   std::trunc(static_cast<float>(x) + halfWidth)) &&
            within(py, std::trunc(static_cast<float>(y) - halfHeight),
                   std::trunc(static_cast<float>(y) + halfHeight))) {
            engine::logDebug("SelectBaseLayer::touchBegan=>item%d selected", k);
            _itemDidSelect(k, point);
            return;
        }
    }
}

// With cells 200 wide, 3 columns and a margin of 10, index 4 is in column 1 and gets 25 + 100 +
// 210 = 335. _getCol() must not be 0, as the index is divided by it.
int SelectBaseLayer::_getItemXByInx(int index) {
    const int width = _getCellWidth();
    const int column = index % _getCol();
    return static_cast<int>(25 + width * 0.5 + column * (width + _getMarginHorizon()));
}

// The first row has the highest y: with 3 rows of 200 and a margin of 20, index 0 sits at 2 * 220
// + 100 = 540 and the last row at 100.
int SelectBaseLayer::_getItemYByInx(int index) {
    const int height = _getCellHeight();
    const int row = index / _getCol();
    return static_cast<int>((_getRow() - 1 - row) * (height + _getMarginVertical()) + height * 0.5);
}
