/*
 * Drives a picker panel with simulated touches and checks its layout, which cell a touch chooses
 * and when a touch counts as a scroll instead. The fixture puts a CategoryLayer into the scene
 * with a delegate that records each report as text. Tests name a point in the scroll container,
 * turn it into a screen point with world(), send it through m_director and compare the recorded
 * reports with the expected list.
 */
#include "DressUp/SelectBaseLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "DressUp/CategoryLayer.h"
#include "DressUp/CategoryLayerDelegate.h"
#include "DressUp/DRScrollView.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/NineSliceSprite.h"
#include "game/dress/DressTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

class RecordingCategoryDelegate : public CategoryLayerDelegate {
public:
    // Flattens a report to one string such as "100 Content/dress/extras/1.png 1", so a test can
    // compare the whole sequence at once, including that nothing was reported. The position is
    // left unnamed because no test here looks at it.
    void onCategoryItemDidSelect(int category, const std::string& name, const engine::Vec2&,
                                 int number) override {
        reports.push_back(std::to_string(category) + " " + name + " " + std::to_string(number));
    }
    std::vector<std::string> reports;
};

// The extras panel resting at (0, 0) on a 4:3 screen; cells are addressed in the scroll container.
class SelectBaseLayerTest : public vftest::DressTest {
protected:
    // The pictures are added here so that they are in place before a test body creates its panel.
    void SetUp() override {
        vftest::DressTest::SetUp();
        vftest::addPickerPictures(m_env);
    }

    CategoryLayer* addPanel(int category = 100) {
        CategoryLayer* panel = CategoryLayer::create(category);
        panel->setDelegate(&m_delegate);
        m_scene->addChild(panel);
        return panel;
    }
    // Uses the container's position at the moment of the call, so a result is out of date once the
    // content has scrolled. At rest the container sits at y -557, which puts a cell centre at 1094
    // at 537 in the 627 high view.
    static engine::Vec2 world(const SelectBaseLayer* panel, const engine::Vec2& local) {
        return panel->getScrollView()->getContainer()->convertToWorldSpace(local);
    }

    RecordingCategoryDelegate m_delegate;
};

TEST_F(SelectBaseLayerTest, FramesAScrollViewOf670By627AtTheTopOfItsContent) {
    CategoryLayer* panel = addPanel();
    auto* frame = dynamic_cast<engine::NineSliceSprite*>(panel->getFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPictureName(), "Content/dress/kuang.png");
    EXPECT_EQ(frame->getContentSize(), engine::Size(618, 645));
    EXPECT_EQ(frame->getPosition(), engine::Vec2(562, 414));

    DRScrollView* view = panel->getScrollView();
    EXPECT_EQ(view->getParent(), frame);
    EXPECT_EQ(view->getPosition(), engine::Vec2(30, 10));
    EXPECT_EQ(view->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(view->getViewSize(), engine::Size(670, 627));
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(550, 1184));
    // 627 - 1184 = -557 lines the top of the content up with the top of the view, so the first row
    // shows first.
    EXPECT_EQ(view->getContentOffset(), engine::Vec2(0, 627 - 1184));
    // Fixed while the view was still 640 x 845.
    EXPECT_EQ(view->getMinInset(), engine::Vec2(-128, -423.5f));
    // 128 is a fifth of 640 and 84.5 a tenth of 845. The lower y bound above follows from the same
    // height: 845 - 1184 - 84.5 = -423.5.
    EXPECT_EQ(view->getMaxInset(), engine::Vec2(128, 84.5f));
    // Full screen and black at alpha 128 as built; the category panel then clears its opacity.
    EXPECT_EQ(panel->getContentSize(), engine::Size(1024, 768));
    EXPECT_EQ(panel->getColor(), engine::Color3B(0, 0, 0));
}

struct TapCase {
    const char* name;
    engine::Vec2 local;  // in the scroll container; cell 0 spans x 25..125, y 1034..1154
    // An empty list means that the tap must choose nothing.
    std::vector<std::string> reports;
};

void PrintTo(const TapCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectBaseLayerTapTest : public SelectBaseLayerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SelectBaseLayerTapTest, BothEdgesOfACellBelongToItAndTheGapsToNone) {
    CategoryLayer* panel = addPanel();
    m_director.tap(world(panel, GetParam().local));
    EXPECT_EQ(m_delegate.reports, GetParam().reports);
    // A choice withdraws the panel's permission to select, while a tap that misses the cells
    // leaves it in place for another try.
    EXPECT_EQ(panel->isSelectionAllowed(), GetParam().reports.empty());
}

const std::vector<std::string> kFirstExtra{"100 Content/dress/extras/1.png 1"};
const std::vector<std::string> kSecondExtra{"100 Content/dress/extras/2.png 2"};

INSTANTIATE_TEST_SUITE_P(Cells, SelectBaseLayerTapTest,
                         ::testing::Values(TapCase{"centre", {75, 1094}, kFirstExtra},
                                           TapCase{"leftEdge", {25, 1094}, kFirstExtra},
                                           TapCase{"rightEdge", {125, 1094}, kFirstExtra},
                                           TapCase{"topEdge", {75, 1154}, kFirstExtra},
                                           TapCase{"bottomEdge", {75, 1034}, kFirstExtra},
                                           TapCase{"rightEdgeTruncated", {125.5f, 1094}, kFirstExtra},
                                           TapCase{"leftEdgeOfTheNext", {167, 1094}, kSecondExtra},
                                           TapCase{"gapBetweenColumns", {146, 1094}, {}},
                                           TapCase{"gapBetweenRows", {75, 1020}, {}},
                                           TapCase{"leftMargin", {20, 1094}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LiftCase {
    const char* name;
    float rise;
    bool chooses;
};

void PrintTo(const LiftCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectBaseLayerLiftTest : public SelectBaseLayerTest, public ::testing::WithParamInterface<LiftCase> {};

// The touch starts in the middle of a cell that reaches 60 units up and down, so a rise of 5
// cannot leave it and the distance alone decides between tap and scroll.
TEST_P(SelectBaseLayerLiftTest, UnderFiveUnitsOfMovementIsATapOnTheLiftPoint) {
    CategoryLayer* panel = addPanel();
    const engine::Vec2 start = world(panel, {75, 1094});
    const engine::Vec2 lift = start + engine::Vec2(0, GetParam().rise);
    m_director.touchDown(start);
    m_director.touchMove(lift);
    m_director.touchUp(lift);
    EXPECT_EQ(m_delegate.reports, GetParam().chooses ? kFirstExtra : std::vector<std::string>{});
    EXPECT_EQ(panel->isScrolled(), !GetParam().chooses);
}

// The pairs sit on both sides of the limit: 4.9 is still a tap and exactly 5 is already a scroll,
// in either direction.
INSTANTIATE_TEST_SUITE_P(Moves, SelectBaseLayerLiftTest,
                         ::testing::Values(LiftCase{"up4_9", 4.9f, true}, LiftCase{"down4_9", -4.9f, true},
                                           LiftCase{"up5", 5.f, false}, LiftCase{"down5", -5.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The finger goes up 20 units and back to where it started, so the distance between touch down and
// lift is zero. The touch must still count as a scroll because of the movement in between.
TEST_F(SelectBaseLayerTest, AScrollThatEndsOnACellChoosesNothingAndTheNextTapDoes) {
    CategoryLayer* panel = addPanel();
    const engine::Vec2 cell = world(panel, {75, 1094});
    m_director.touchDown(cell + engine::Vec2(0, -30));
    m_director.touchMove(cell + engine::Vec2(0, -10));
    m_director.touchMove(cell + engine::Vec2(0, -30));
    m_director.touchUp(cell + engine::Vec2(0, -30));
    EXPECT_TRUE(m_delegate.reports.empty());

    m_director.runSeconds(0.5);  // the content springs back
    // The point is worked out again because the content has moved since the first conversion.
    m_director.tap(world(panel, {75, 1094}));
    EXPECT_EQ(m_delegate.reports, kFirstExtra);
}

// The counting layer lies under the panel and must see neither touch. The first tap misses the
// view and the second lands in it without hitting a cell, so both leave the report list empty.
TEST_F(SelectBaseLayerTest, SwallowsEveryTouchOutsideTheViewAndChoosesNothing) {
    vftest::CountingLayer* decorations = vftest::CountingLayer::create(0);
    m_scene->addChild(decorations);
    addPanel();
    m_director.tap({100, 100});
    m_director.tap({700, 400});  // inside the view: claimed by both the view and the panel
    EXPECT_EQ(decorations->began, 0);
    EXPECT_TRUE(m_delegate.reports.empty());
    EXPECT_TRUE(m_director.hasLogLine("DRScrollView::touchBegan => 0"));
    EXPECT_TRUE(m_director.hasLogLine("DRScrollView::touchBegan => 1"));
}

TEST_F(SelectBaseLayerTest, WithoutItsFramePictureThePanelStillOffersItsItems) {
    std::filesystem::remove(m_env.root() / "Content/dress/kuang.png");
    // The lookup results are cached, so the removed file has to be forgotten here before the panel
    // asks for it.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    CategoryLayer* panel = addPanel();
    EXPECT_TRUE(m_director.hasLogLine("Content/dress/kuang.png"));
    // The frame node must exist and keep its place without a picture, because the scroll view with
    // the cells hangs on it.
    EXPECT_EQ(panel->getFrame()->getPosition(), engine::Vec2(562, 414));
    m_director.tap(world(panel, {75, 1094}));
    EXPECT_EQ(m_delegate.reports, kFirstExtra);
}

}  // namespace
