/*
 * Checks the item picker panel from construction to removal: the grid laid out for a category, the
 * sprites in a cell, the slides in and out, and the choice reported. Grid and cell tests look at a
 * freshly created panel, while the sliding tests put it on the running scene. Tap points are cell
 * positions converted to world space, and choices land in a delegate owned by the fixture.
 * Animation advances when a test runs the director, so the time run decides which phase is seen.
 */
#include "DressUp/CategoryLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DressUp/CategoryLayerDelegate.h"
#include "DressUp/DRScrollView.h"
#include "engine/nodes/Sprite.h"
#include "game/dress/DressTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

// Keeps one text per choice, such as "102 Content/dress/model/1.png 1", and the tap point at the
// same index in points.
class RecordingCategoryDelegate : public CategoryLayerDelegate {
public:
    void onCategoryItemDidSelect(int category, const std::string& name, const engine::Vec2& point,
                                 int number) override {
        reports.push_back(std::to_string(category) + " " + name + " " + std::to_string(number));
        points.push_back(point);
    }
    std::vector<std::string> reports;
    std::vector<engine::Vec2> points;
};

class CategoryLayerTest : public vftest::DressTest {
protected:
    void SetUp() override {
        vftest::DressTest::SetUp();
        vftest::addPickerPictures(m_env);
    }

    // Shown as the dress-up scene shows it, and left to come to rest.
    CategoryLayer* showPanel(int category) {
        CategoryLayer* panel = CategoryLayer::create(category);
        panel->setDelegate(&m_delegate);
        panel->setTag(500);
        panel->setLocalZOrder(3);
        panel->showInNode(m_scene);
        m_director.runSeconds(1.5);
        return panel;
    }
    // Cells are placed in the scroll container's coordinates, so the conversion takes in the
    // current scroll offset and slide position. Call it right before the tap, since a moving panel
    // makes an earlier result stale.
    static engine::Vec2 world(const CategoryLayer* panel, const engine::Vec2& local) {
        return panel->getScrollView()->getContainer()->convertToWorldSpace(local);
    }

    RecordingCategoryDelegate m_delegate;
};

struct CategoryCase {
    int category;
    int count;
    int rows;
    int columns;
    float contentHeight;
    std::vector<engine::Vec2> cells;  // cell k at index k; checked for the first, a middle and the last
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CategoryCase. Failures then name the category instead of dumping bytes.
void PrintTo(const CategoryCase& c, std::ostream* out) {
    *out << "category " << c.category;
}

class CategoryLayerTableTest : public CategoryLayerTest,
                               public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryLayerTableTest, LaysOutItsGridFromTheCategoryTable) {
    const CategoryCase& c = GetParam();
    CategoryLayer* panel = CategoryLayer::create(c.category);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCategory(), c.category);
    EXPECT_EQ(panel->_getCount(), c.count);
    EXPECT_EQ(panel->_getRow(), c.rows);
    EXPECT_EQ(panel->_getCol(), c.columns);

    DRScrollView* view = panel->getScrollView();
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(550, c.contentHeight));
    // View height minus content height puts the top of the grid at the top of the view, so the
    // first row shows first: 627 - 1184 = -557 for category 100. The shorter grid of category 102
    // gets a positive offset, 627 - 602 = 25.
    EXPECT_EQ(view->getContentOffset(), engine::Vec2(0, 627 - c.contentHeight));

    const std::vector<engine::Node*>& cells = view->getContainer()->getChildren();
    ASSERT_EQ(cells.size(), static_cast<size_t>(c.count));
    for (size_t k = 0; k < c.cells.size(); ++k) {
        // With 30 cells k = 0, 1, 2 picks cells 0, 15 and 29; with 3 cells it picks 0, 1 and 2.
        const int index = k == 0 ? 0 : k == 1 ? c.count / 2 : c.count - 1;
        EXPECT_EQ(panel->_getItemXByInx(index), static_cast<int>(c.cells[k].x)) << "cell " << index;
        EXPECT_EQ(panel->_getItemYByInx(index), static_cast<int>(c.cells[k].y)) << "cell " << index;
        EXPECT_EQ(cells[static_cast<size_t>(index)]->getPosition(), c.cells[k]) << "cell " << index;
    }
}

// Cells fill a row from the left, and rows run downwards. In category 100 the step is 142 both
// ways: cell 15 is column 3 of row 3, both counted from zero, so x = 75 + 3 * 142 = 501 and y =
// 1094 - 3 * 142 = 668. Category 102 steps by 260 across and 292 down, which puts its third cell
// at (125, 160).
INSTANTIATE_TEST_SUITE_P(
    Categories, CategoryLayerTableTest,
    ::testing::Values(CategoryCase{100, 30, 8, 4, 1184, {{75, 1094}, {501, 668}, {217, 100}}},
                      CategoryCase{101, 15, 4, 4, 616, {{75, 526}, {501, 384}, {359, 100}}},
                      CategoryCase{102, 3, 2, 2, 602, {{125, 452}, {385, 452}, {125, 160}}}));

struct CellCase {
    int category;
    const char* icon;
    engine::Vec2 iconPosition;
    bool frameVisible;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << "category " << c.category;
}

class CategoryLayerCellTest : public CategoryLayerTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CategoryLayerCellTest, ACellHoldsTheCellFrameAndTheIconInFront) {
    CategoryLayer* panel = CategoryLayer::create(GetParam().category);
    engine::Node* cell = panel->getScrollView()->getContainer()->getChildren().front();
    ASSERT_EQ(cell->getChildrenCount(), 2u);
    auto* frame = dynamic_cast<engine::Sprite*>(cell->getChildren()[0]);
    auto* icon = dynamic_cast<engine::Sprite*>(cell->getChildren()[1]);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(frame->getPictureName(), "Content/dress/kuang_1.png");
    // Category 102 hides its frame but keeps it as a child, and the cell still has the frame's
    // content size.
    EXPECT_EQ(frame->isVisible(), GetParam().frameVisible);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(cell->getContentSize(), frame->getContentSize());
    EXPECT_EQ(icon->getPictureName(), GetParam().icon);
    EXPECT_EQ(icon->getPosition(), GetParam().iconPosition);
    EXPECT_EQ(icon->getLocalZOrder(), 10);
    EXPECT_TRUE(m_director.hasLogLine("----------" + std::to_string(GetParam().category - 100)));
}

INSTANTIATE_TEST_SUITE_P(Categories, CategoryLayerCellTest,
                         ::testing::Values(CellCase{100, "Content/dress/extras/icon/1.png", {0, 0}, true},
                                           CellCase{101, "Content/dress/glasses/icon/1.png", {7, 0}, true},
                                           CellCase{102, "Content/dress/model/1.png", {0, 0}, false}));

TEST_F(CategoryLayerTest, OnlyTheThreeCategoriesExist) {
    for (int category : {99, 103, -1}) {
        EXPECT_EQ(CategoryLayer::create(category), nullptr) << category;
        EXPECT_TRUE(m_director.hasLogLine("CategoryLayer: no category " + std::to_string(category)));
    }
}

TEST_F(CategoryLayerTest, IsInvisibleAndAllowsOneChoiceWhenBuilt) {
    CategoryLayer* panel = CategoryLayer::create(100);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_TRUE(panel->isSelectionAllowed());
}

TEST_F(CategoryLayerTest, SlidesInFromTheRightOvershootingBy80AndComesToRest) {
    CategoryLayer* panel = CategoryLayer::create(101);
    panel->setTag(500);
    panel->setLocalZOrder(3);
    panel->showInNode(m_scene);
    EXPECT_EQ(m_scene->getChildByTag(500), panel);
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(1024, 0));

    // The position is sampled once a frame, so the turning point can fall between two samples;
    // hence the tolerance around -80.
    float leftmost = panel->getPositionX();
    for (int frame = 0; frame < 90; ++frame) {
        m_director.runFrames(1);
        leftmost = std::min(leftmost, panel->getPositionX());
    }
    EXPECT_NEAR(leftmost, -80.f, 0.5f);
    EXPECT_NEAR(panel->getPositionX(), 0.f, 1e-3f);
    EXPECT_EQ(panel->getPositionY(), 0.f);
}

TEST_F(CategoryLayerTest, AChoiceIsReportedOnceAndThePanelSlidesOutAndGoes) {
    CategoryLayer* panel = showPanel(102);
    const engine::Vec2 first = world(panel, {125, 452});
    m_director.tap(first);
    // The first cell is reported as number 1, so this number counts from one, while the touch log
    // checked below counts from zero.
    ASSERT_EQ(m_delegate.reports, std::vector<std::string>{"102 Content/dress/model/1.png 1"});
    EXPECT_EQ(m_delegate.points.front(), first);
    EXPECT_FALSE(panel->isSelectionAllowed());

    // A second icon while it slides out: it is hit, but nothing more is reported.
    m_director.tap(world(panel, {385, 452}));
    EXPECT_TRUE(m_director.hasLogLine("SelectBaseLayer::touchBegan=>item1 selected"));
    EXPECT_EQ(m_delegate.reports.size(), 1u);

    float leftmost = panel->getPositionX();
    for (int frame = 0; frame < 12 && m_scene->getChildByTag(500); ++frame) {
        m_director.runFrames(1);
        leftmost = std::min(leftmost, panel->getPositionX());
    }
    EXPECT_NEAR(leftmost, -80.f, 1.f);
    m_director.runSeconds(0.6);
    EXPECT_EQ(m_scene->getChildByTag(500), nullptr);
}

TEST_F(CategoryLayerTest, DismissedDuringItsSlideInItLeavesTheScreenAndGoes) {
    CategoryLayer* panel = CategoryLayer::create(100);
    panel->setTag(500);
    panel->showInNode(m_scene);
    m_director.runSeconds(0.25);
    panel->disMiss();
    panel->disMiss();  // a second request changes nothing
    float rightmost = panel->getPositionX();
    for (int frame = 0; frame < 60 && m_scene->getChildByTag(500); ++frame) {
        // Read before the frame runs: the loop condition has just found the panel in the scene,
        // whereas the frame may remove and destroy it.
        rightmost = std::max(rightmost, panel->getPositionX());
        m_director.runFrames(1);
    }
    // The last reading was taken while the panel was still in the scene, so reaching 1024 shows
    // that it had left the screen to the right before its removal.
    EXPECT_GE(rightmost, 1024.f);
    EXPECT_EQ(m_scene->getChildByTag(500), nullptr);
}

TEST_F(CategoryLayerTest, WithoutADelegateAChoiceOnlyClosesThePanel) {
    CategoryLayer* panel = showPanel(100);
    panel->setDelegate(nullptr);
    m_director.tap(world(panel, {75, 1094}));
    // With no delegate to receive it, the choice does not use up the permission; with one, the
    // flag turns false.
    EXPECT_TRUE(panel->isSelectionAllowed());
    m_director.runSeconds(0.8);
    EXPECT_EQ(m_scene->getChildByTag(500), nullptr);
}

}  // namespace
