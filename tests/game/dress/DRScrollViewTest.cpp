/*
 * Drives a scroll view with simulated touches and compares the begin, scroll and end notifications
 * with expected lists. The main rule is how a tap is told from a scroll: a touch that has become a
 * scroll sends no end, so a listener can treat an end as a tap. Other tests create views without
 * touching them and check how far the content may be pulled past its ends.
 */
#include "DressUp/DRScrollView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DressUp/DRScrollViewDelegate.h"
#include "game/dress/DressTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

// Puts all notifications into one list, so a comparison checks their order as well as their
// number.
class RecordingScrollDelegate : public DRScrollViewDelegate {
public:
    void scrollViewTouchBegin(const engine::Vec2& point) override {
        events.push_back("begin " + text(point));
    }
    void scrollViewWillScroll() override { events.push_back("scroll"); }
    void scrollViewTouchEnd(const engine::Vec2& point) override { events.push_back("end " + text(point)); }

    std::vector<std::string> events;

private:
    static std::string text(const engine::Vec2& p) {
        char buffer[48];
        // %g drops trailing zeros and rounds to six significant digits, so 200 prints as "200" and
        // the float 204.9f as "204.9", which is what the expected texts rely on.
        std::snprintf(buffer, sizeof(buffer), "%g,%g", static_cast<double>(p.x), static_cast<double>(p.y));
        return buffer;
    }
};

// A 200 x 200 view at (100, 100) over a 200 x 600 column.
class DRScrollViewTest : public vftest::DressTest {
protected:
    void SetUp() override {
        vftest::DressTest::SetUp();
        m_view = DRScrollView::create(engine::Size(200, 200));
        m_view->setDirection(engine::ScrollView::Direction::Vertical);
        m_view->setContentSize(engine::Size(200, 600));
        m_view->SetDRScrollViewDelegate(&m_delegate);
        m_view->setPosition(100, 100);
        m_scene->addChild(m_view);
    }

    RecordingScrollDelegate m_delegate;
    DRScrollView* m_view = nullptr;
};

struct MoveCase {
    const char* name;
    engine::Vec2 lift;  // from a start at (200, 200)
    std::vector<std::string> events;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class DRScrollViewMoveTest : public DRScrollViewTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(DRScrollViewMoveTest, AMoveOfFiveUnitsAlongTheAxisIsAScroll) {
    m_director.touchDown({200, 200});
    m_director.touchMove(GetParam().lift);
    m_director.touchUp(GetParam().lift);
    EXPECT_EQ(m_delegate.events, GetParam().events);
}

// The limit is inclusive and works both ways: 4.9 units up or down stay a tap, exactly 5 are a
// scroll. The last case moves 40 units, but across the axis, and so still ends as a tap.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, DRScrollViewMoveTest,
    ::testing::Values(
        MoveCase{"upBy4_9IsATap", {200, 204.9f}, {"begin 200,200", "end 200,204.9"}},
        MoveCase{"downBy4_9IsATap", {200, 195.1f}, {"begin 200,200", "end 200,195.1"}},
        MoveCase{"upBy5Scrolls", {200, 205}, {"begin 200,200", "scroll"}},
        MoveCase{"downBy5Scrolls", {200, 195}, {"begin 200,200", "scroll"}},
        MoveCase{"sidewaysIsNotAScrollOfAVerticalView", {240, 200}, {"begin 200,200", "end 240,200"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DRScrollViewTest, OnceAScrollEveryLaterMoveIsReportedEvenBackAtTheStart) {
    m_director.touchDown({200, 200});
    m_director.touchMove({200, 210});
    // Back at the start the distance is 0, below the limit of 5, yet it counts as a scroll because
    // the first move of 10 settled the matter for this touch.
    m_director.touchMove({200, 200});
    m_director.touchUp({200, 200});
    EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"begin 200,200", "scroll", "scroll"}));
    // The flag outlives the lift, so code that runs after the touch can still ask whether it was a
    // scroll.
    EXPECT_TRUE(m_view->isMoved());
}

TEST_F(DRScrollViewTest, ATouchOutsideTheViewIsNotClaimedNorReported) {
    // x = 50 lies left of the view, which spans 100 to 300; y = 200 is within its height, so the
    // miss comes from x alone.
    m_director.touchDown({50, 200});
    m_director.touchUp({50, 200});
    EXPECT_TRUE(m_delegate.events.empty());
    EXPECT_TRUE(m_director.hasLogLine("DRScrollView::touchBegan => 0"));
}

TEST_F(DRScrollViewTest, DoesNotSwallowSoTheHandlersBehindItSeeTheTouch) {
    vftest::CountingLayer* behind = vftest::CountingLayer::create(-127);
    m_scene->addChild(behind);
    m_director.touchDown({200, 200});
    // The layer claims any touch that gets to it, so a count of 0 here would mean that the view
    // had swallowed the touch.
    EXPECT_EQ(behind->began, 1);
    EXPECT_TRUE(m_director.hasLogLine("DRScrollView::touchBegan => 1"));
}

TEST_F(DRScrollViewTest, ACancelledTouchIsNoTap) {
    m_director.touchDown({200, 200});
    m_director.touchCancel({200, 200});
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"begin 200,200"});
}

TEST_F(DRScrollViewTest, ASecondFingerTakesOverAndTheFirstIsForgotten) {
    m_director.touchDown({200, 200}, 0);
    m_director.touchDown({150, 150}, 1);
    // The first finger no longer belongs to the view, so lifting it reports nothing; the end comes
    // from finger 1 alone.
    m_director.touchUp({200, 200}, 0);
    m_director.touchUp({150, 150}, 1);
    EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"begin 200,200", "begin 150,150", "end 150,150"}));
}

struct InsetCase {
    const char* name;
    float contentHeight;
    engine::Vec2 minInset;
    engine::Vec2 maxInset;
};

void PrintTo(const InsetCase& c, std::ostream* out) {
    *out << c.name;
}

class DRScrollViewInsetTest : public vftest::DressTest, public ::testing::WithParamInterface<InsetCase> {};

// As the picker builds it: the insets are fixed with the content size while the view is 640 x 845,
// and stay when the view shrinks to 670 x 627.
TEST_P(DRScrollViewInsetTest, OverScrollLimitsComeFromTheViewAtContentSizeTime) {
    DRScrollView* view = DRScrollView::create(engine::Size(640, 845));
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setContentSize(engine::Size(550, GetParam().contentHeight));
    view->setViewSize(engine::Size(670, 627));
    EXPECT_EQ(view->getMinInset(), GetParam().minInset);
    EXPECT_EQ(view->getMaxInset(), GetParam().maxInset);
}

// All limits use the 640 x 845 size: 640 * 0.2 = 128 sideways and 845 * 0.1 = 84.5 up and down.
// For extras the lower limit is 845 - 1184 - 84.5 = -423.5 and the upper one 0 + 84.5. Content
// shorter than the view takes the difference as base for both: 845 - 602 = 243 gives 158.5 and
// 327.5.
INSTANTIATE_TEST_SUITE_P(Picker, DRScrollViewInsetTest,
                         ::testing::Values(InsetCase{"models602", 602, {-128, 158.5f}, {128, 327.5f}},
                                           InsetCase{"glasses616", 616, {-128, 144.5f}, {128, 313.5f}},
                                           InsetCase{"extras1184", 1184, {-128, -423.5f}, {128, 84.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DRScrollViewTest, TheVerticalRatiosSetTheAllowancePastEachEnd) {
    DRScrollView* view = DRScrollView::create(engine::Size(100, 100));
    // Both ratios are set before the content size, because that call fixes the insets. The top
    // ratio widens the minimum, 100 - 300 - 0.5 * 100 = -250, and the bottom one the maximum, 0.25
    // * 100 = 25.
    view->SetVerticalRatioTop(0.5f);
    view->SetVerticalRatioBottom(0.25f);
    view->setContentSize(engine::Size(100, 300));
    EXPECT_EQ(view->getMinInset(), engine::Vec2(-20, -250));
    EXPECT_EQ(view->getMaxInset(), engine::Vec2(20, 25));
}

}  // namespace
