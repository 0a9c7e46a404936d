/*
 * Fills a sliding panel with the items of one category and turns a tap into a single report. The
 * category picks a row of a constant table, and the overrides hand that row's counts, sizes and
 * margins to the base class. A pick goes to the delegate first and then starts the exit, whose
 * last action removes the panel. Two flags guard this path: one lets a single pick through, the
 * other lets the exit start once.
 */
#include "DressUp/CategoryLayer.h"

#include <cstdio>

#include "DressUp/CategoryLayerDelegate.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace {

// One category's grid and its folders: the small pictures shown in the cells come from iconFolder,
// the file reported to the delegate from pictureFolder. gridOffset is added to the position the
// base class works out.
struct CategoryTable {
    int items;
    int columns;
    int cellWidth;
    int cellHeight;
    int marginHorizon;
    int marginVertical;
    engine::Vec2 gridOffset;
    const char* iconFolder;
    const char* pictureFolder;
};

// Rows are found by category number minus 100, so their order is fixed by the numbers callers
// pass. kGlassesIndex and kModelsIndex below name rows of this table and must follow it if rows
// move.
constexpr CategoryTable kCategories[CategoryLayer::kCategoryCount] = {
    {30, 4, 100, 120, 42, 22, {0.f, 40.f}, "Content/dress/extras/icon/", "Content/dress/extras/"},
    {15, 4, 100, 120, 42, 22, {0.f, 40.f}, "Content/dress/glasses/icon/", "Content/dress/glasses/"},
    {3, 2, 200, 240, 60, 52, {0.f, 40.f}, "Content/dress/model/", "Content/dress/model/"},
};

constexpr int kGlassesIndex = 1;
constexpr int kModelsIndex = 2;
constexpr const char* kCellFramePicture = "Content/dress/kuang_1.png";
constexpr int kIconZOrder = 10;
// Lets the exit stop the slide-in alone, without touching other actions on the panel.
constexpr int kSlideInTag = 0x5d1;

}  // namespace

CategoryLayer* CategoryLayer::create(int category) {
    auto* layer = new CategoryLayer();
    if (!layer->initWithCategory(category)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CategoryLayer::initWithCategory(int category) {
    if (category < kFirstCategory || category >= kFirstCategory + kCategoryCount) {
        engine::logError("CategoryLayer: no category %d", category);
        return false;
    }
    // Set before the base init, so that an override reached from there would already read the
    // right table row.
    m_iCategoryIndex = category - kFirstCategory;
    if (!SelectBaseLayer::init()) return false;
    // The panel must not darken the scene behind it.
    setOpacity(0);
    m_bSelectionAllowed = true;
    return true;
}

void CategoryLayer::showInNode(engine::Node* node) {
    if (!node) {
        engine::logError("CategoryLayer::showInNode: no node to show the panel in");
        return;
    }
    node->addChild(this, getLocalZOrder(), getTag());
    const float width = getContentSize().width;
    setPosition(width, 0.f);
    // The panel overshoots and settles: with a width of 400 it goes from x = 400 to -80 in 0.5 s,
    // then back to 0 in 0.75 s.
    engine::Action* slideIn = engine::Sequence::create({
        engine::EaseSineOut::create(engine::MoveBy::create(0.5f, engine::Vec2(-width - kOvershoot, 0.f))),
        engine::EaseExponentialOut::create(engine::MoveBy::create(0.75f, engine::Vec2(kOvershoot, 0.f))),
    });
    slideIn->setTag(kSlideInTag);
    runAction(slideIn);
}

void CategoryLayer::_disMiss() {
    // Later calls return here, so two exit sequences never add up their moves.
    if (m_bDismissing) return;
    m_bDismissing = true;
    // A slide-in still running would carry the panel back onto the screen while it leaves.
    stopActionByTag(kSlideInTag);
    const float width = getContentSize().width;
    // A short pull of 80 to the left comes before the way out, which makes up for it: the net move
    // is one width, so a settled panel ends where its slide-in began. Removal must stay last,
    // after both moves.
    runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::MoveBy::create(0.2f, engine::Vec2(-kOvershoot, 0.f))),
        engine::EaseSineIn::create(engine::MoveBy::create(0.5f, engine::Vec2(width + kOvershoot, 0.f))),
        engine::RemoveSelf::create(true),
    }));
}

void CategoryLayer::_itemDidSelect(int index, const engine::Vec2& point) {
    // A panel on its way out refuses: the scene tracks the panel opened after it, which a report
    // from this one would make it forget.
    if (m_bDismissing) return;
    // The delegate may take the panel off the stage while it is told.
    retain();
    if (m_pDelegate && m_bSelectionAllowed) {
        // Cleared before the delegate is told, so that a second pick arriving during the call is
        // not reported.
        m_bSelectionAllowed = false;
        m_pDelegate->onCategoryItemDidSelect(
            getCategory(), _itemFile(kCategories[m_iCategoryIndex].pictureFolder, index), point, index + 1);
    }
    // Runs even without a delegate. If the delegate has already dismissed the panel, this call
    // does nothing.
    _disMiss();
    release();
}

engine::Node* CategoryLayer::_cellAtinx(int index) {
    engine::logDebug("----------%d", m_iCategoryIndex);
    engine::Node* cell = engine::Node::create();
    cell->setPosition(0.f, 0.f);
    if (engine::Sprite* frame = engine::Sprite::create(kCellFramePicture)) {
        cell->setContentSize(frame->getContentSize());
        // The frame gives the cell its size. For models it is hidden rather than left out, so
        // their cells are still sized by it. If the frame picture cannot be loaded, the cell keeps
        // its initial size and still gets its icon.
        frame->setPosition(0.f, 0.f);
        frame->setVisible(m_iCategoryIndex != kModelsIndex);
        cell->addChild(frame);
    }
    if (engine::Sprite* icon =
            engine::Sprite::create(_itemFile(kCategories[m_iCategoryIndex].iconFolder, index))) {
        // Glasses icons sit 7 units further right than the others; the z-order keeps icons above
        // the frame.
        icon->setPosition(m_iCategoryIndex == kGlassesIndex ? 7.f : 0.f, 0.f);
        cell->addChild(icon, kIconZOrder);
    }
    return cell;
}

std::string CategoryLayer::_itemFile(const char* folder, int index) const {
    // Files count from 1, so index 0 gives 1.png. Sixteen bytes hold the longest int with its sign
    // (11), the extension (4) and the terminator.
    char name[16];
    std::snprintf(name, sizeof(name), "%d.png", index + 1);
    return std::string(folder) + name;
}

int CategoryLayer::_getCount() {
    return kCategories[m_iCategoryIndex].items;
}

int CategoryLayer::_getRow() {
    const CategoryTable& table = kCategories[m_iCategoryIndex];
    // Rounds up so that a part-filled last row counts: 30 items in 4 columns give 7 + 1 = 8 rows,
    // 15 give 4, and 3 in 2 columns give 2.
    return table.items / table.columns + (table.items % table.columns != 0 ? 1 : 0);
}

int CategoryLayer::_getCol() {
    return kCategories[m_iCategoryIndex].columns;
}

int CategoryLayer::_getCellWidth() {
    return kCategories[m_iCategoryIndex].cellWidth;
}

int CategoryLayer::_getCellHeight() {
    return kCategories[m_iCategoryIndex].cellHeight;
}

int CategoryLayer::_getMarginVertical() {
    return kCategories[m_iCategoryIndex].marginVertical;
}

int CategoryLayer::_getMarginHorizon() {
    return kCategories[m_iCategoryIndex].marginHorizon;
}

int CategoryLayer::_getItemXByInx(int index) {
    // The sum is made in float and cut back to int; the table's offsets are whole numbers, so the
    // cut loses nothing for ordinary positions.
    return static_cast<int>(static_cast<float>(SelectBaseLayer::_getItemXByInx(index)) +
                            kCategories[m_iCategoryIndex].gridOffset.x);
}

int CategoryLayer::_getItemYByInx(int index) {
    return static_cast<int>(static_cast<float>(SelectBaseLayer::_getItemYByInx(index)) +
                            kCategories[m_iCategoryIndex].gridOffset.y);
}
