/*
 * Checks a clipped view whose container is moved by fingers, by code and by its own motion after a
 * release. A touch move changes the offset at once, while animations, flings and the spring back
 * advance through scheduled updates, so tests run frames to see them and ask the scheduler whether
 * the view is still moving. Tests share the geometry that addView builds, and tables vary the
 * sizes, directions and flick speeds. The others cover catching moving content, extra fingers, a
 * subclass with its own limits, clipping and bad input.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/ScrollView.h"
#include "support/EnginePrinters.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::ScrollView;
using engine::Size;
using widgettest::Journal;
using widgettest::ProbeLayer;
using widgettest::Vec2;

// A 300x200 view with its lower-left corner at (100, 100), over a 300x800 container: the offset runs
// from -600 (bottom of the content showing) to 0 (top showing), with 100 of over-scroll at each end.
constexpr Vec2 kInView(250, 200);
// View height less content height: 200 - 800.
constexpr float kMin = -600.f;
constexpr float kMax = 0.f;
// Half of the view's height of 200.
constexpr float kOverScroll = 100.f;

class CountingDelegate : public engine::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
    int calls = 0;
};

class ScrollViewTest : public widgettest::WidgetTest {
protected:
    void addView(ScrollView::Direction direction = ScrollView::Direction::Vertical) {
        view = ScrollView::create(Size(300, 200));
        ASSERT_NE(view, nullptr);
        view->setPosition(Vec2(100, 100));
        view->setDirection(direction);
        view->setContentSize(Size(300, 800));
        // Attached after the sizes are set, so the counter starts at zero for the offset changes
        // that a test makes itself.
        view->setDelegate(&delegate);
        scene->addChild(view);
    }
    float offsetY() const { return view->getContentOffset().y; }
    // The view keeps an update scheduled only while it animates, flings or springs back, so the
    // scheduler can tell whether it is at rest.
    bool isMoving() const { return headless.director()->getScheduler()->isUpdateScheduled(view); }
    // Down, one move per frame by `step`, up right after the last move.
    void drag(Vec2 from, Vec2 step, int moves, bool holdBeforeRelease = false) {
        headless.touchDown(from);
        // Each position is worked out from the start point, so five steps of -20 end exactly at
        // -100.
        for (int i = 1; i <= moves; ++i)
            headless.touchMove(from + step * static_cast<float>(i));
        // Ten frames without a move let the finger's speed die away, so the release starts no
        // fling.
        if (holdBeforeRelease) headless.runFrames(10);
        headless.touchUp(from + step * static_cast<float>(moves));
    }
    // Runs until the view has been still for a frame (bounded, so a view that never settles fails).
    void settle() {
        // The limit of 600 frames turns endless motion into a failed expectation instead of a hung
        // test.
        for (int i = 0; i < 600 && isMoving(); ++i)
            headless.runFrames(1);
        EXPECT_FALSE(isMoving());
    }

    CountingDelegate delegate;
    ScrollView* view = nullptr;
};

struct OffsetRangeCase {
    const char* name;
    Size viewSize;
    Size contentSize;
    Vec2 min;
    Vec2 max;
};

void PrintTo(const OffsetRangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollViewRangeTest : public ScrollViewTest, public testing::WithParamInterface<OffsetRangeCase> {};

TEST_P(ScrollViewRangeTest, OffsetRangeFollowsContentAndViewSizes) {
    const OffsetRangeCase& c = GetParam();
    view = ScrollView::create(c.viewSize);
    view->setContentSize(c.contentSize);
    EXPECT_EQ(view->minContainerOffset(), c.min);
    EXPECT_EQ(view->maxContainerOffset(), c.max);
    // The insets widen the range by half a view on each axis. For TallContent the lower one is (0,
    // -600) - (150, 100) = (-150, -700).
    EXPECT_EQ(view->getMinInset(), c.min - Vec2(c.viewSize.width, c.viewSize.height) * 0.5f);
    EXPECT_EQ(view->getMaxInset(), c.max + Vec2(c.viewSize.width, c.viewSize.height) * 0.5f);
}

// Where content is larger than the view, the minimum is the view size less the content size: 300 -
// 500 = -200 for WideContent. Content too short to scroll has both ends at one offset that puts
// its top at the view's top, 627 - 602 = 25, while narrow content stays at x = 0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScrollViewRangeTest,
    testing::Values(OffsetRangeCase{"TallContent", {300, 200}, {300, 800}, {0, -600}, {0, 0}},
                    OffsetRangeCase{"WideContent", {300, 200}, {500, 200}, {-200, 0}, {0, 0}},
                    OffsetRangeCase{"ShortContentHugsTheTop", {670, 627}, {550, 602}, {0, 25}, {0, 25}},
                    OffsetRangeCase{"EmptyContainer", {300, 200}, {0, 0}, {0, 200}, {0, 200}}),
    [](const testing::TestParamInfo<OffsetRangeCase>& info) { return info.param.name; });

TEST_F(ScrollViewTest, ContentOffsetSetWithoutAnimationIsExact) {
    addView();
    // The fraction .25 is exact in binary, so the comparison can be for equality.
    view->setContentOffset(Vec2(0, -123.25f));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -123.25f));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -123.25f));
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_FALSE(isMoving());

    // Without bouncing an offset outside the range is clamped, so 50 becomes 0.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, kMax));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesExactlyAfterItsDurationAndStops) {
    addView();
    view->setContentOffset(Vec2(0, -300), true);
    // Four frames are enough to leave the start but not to arrive, which rules out a jump straight
    // to the target.
    headless.runFrames(4);
    EXPECT_LT(offsetY(), 0.f);
    EXPECT_GT(offsetY(), -300.f);
    headless.runSeconds(ScrollView::kAnimationDuration);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    // One more frame lets the update that finished the animation leave the scheduler.
    headless.runFrames(1);
    EXPECT_FALSE(isMoving());
}

struct DragCase {
    const char* name;
    ScrollView::Direction direction;
    Vec2 expectedOffset;  // after dragging by (40, 30) from offset (0, -300)
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollViewDragTest : public ScrollViewTest, public testing::WithParamInterface<DragCase> {};

TEST_P(ScrollViewDragTest, DragMovesTheContainerByTheFingersDeltaOnTheScrollAxes) {
    addView(GetParam().direction);
    // Wider than the 300 of the view, so there is room to scroll sideways as well: x may run from
    // -300 to 0.
    view->setContentSize(Size(600, 800));
    view->setContentOffset(Vec2(0, -300));
    headless.touchDown(kInView);
    EXPECT_TRUE(view->isDragging());
    // A finger that is merely down counts as dragging but not yet as moved.
    EXPECT_FALSE(view->isTouchMoved());
    headless.touchMove(kInView + Vec2(-25, 20));
    headless.touchMove(kInView + Vec2(-40, 30));
    EXPECT_EQ(view->getContentOffset(), GetParam().expectedOffset);
    EXPECT_TRUE(view->isTouchMoved());
    // One call comes from setContentOffset and one from each of the two moves.
    EXPECT_EQ(delegate.calls, 3);
}

// An axis outside the chosen direction keeps its start value. Vertical leaves x at 0 and moves y
// to -300 + 30 = -270; Horizontal moves x to -40 and leaves y at -300.
INSTANTIATE_TEST_SUITE_P(Directions, ScrollViewDragTest,
                         testing::Values(DragCase{"Vertical", ScrollView::Direction::Vertical, {0, -270}},
                                         DragCase{
                                             "Horizontal", ScrollView::Direction::Horizontal, {-40, -300}},
                                         DragCase{"Both", ScrollView::Direction::Both, {-40, -270}}),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(ScrollViewTest, OverScrollStopsAtTheLimitAndSpringsBackAfterRelease) {
    addView();
    headless.touchDown(kInView);
    headless.touchMove(kInView + Vec2(0, 60));
    // Past the end the content still follows the finger one to one, with no damping before the
    // limit.
    EXPECT_EQ(offsetY(), kMax + 60.f);
    headless.touchMove(kInView + Vec2(0, 500));
    EXPECT_EQ(offsetY(), kMax + kOverScroll);
    // Holding still first makes this a release without speed, so the spring back works alone; the
    // second half of the test releases in motion.
    headless.runFrames(10);
    headless.touchUp(kInView + Vec2(0, 500));
    settle();
    EXPECT_EQ(offsetY(), kMax);

    view->setContentOffset(Vec2(0, kMin));
    headless.touchDown(kInView);
    headless.touchMove(kInView - Vec2(0, 500));
    EXPECT_EQ(offsetY(), kMin - kOverScroll);
    headless.touchUp(kInView - Vec2(0, 500));  // at once: the flick's speed goes into the bounce
    settle();
    EXPECT_EQ(offsetY(), kMin);
}

TEST_F(ScrollViewTest, ReleaseAfterHoldingStillCarriesNoSpeed) {
    addView();
    view->setContentOffset(Vec2(0, -300));
    drag(kInView, Vec2(0, -20), 5, true);
    // Five moves of -20 from -300. The result lies inside the range, so there is nothing to spring
    // back from either.
    EXPECT_EQ(offsetY(), -400.f);
    EXPECT_FALSE(isMoving());
    headless.runFrames(10);
    EXPECT_EQ(offsetY(), -400.f);
}

struct FlingCase {
    const char* name;
    float step;     // per frame, downwards when negative
    float restLow;  // where the content may come to rest
    float restHigh;
};

void PrintTo(const FlingCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollViewFlingTest : public ScrollViewTest, public testing::WithParamInterface<FlingCase> {};

TEST_P(ScrollViewFlingTest, FlickCarriesOnAfterReleaseAndComesToRestWithinTheLimits) {
    addView();
    view->setContentOffset(Vec2(0, -300));
    drag(kInView, Vec2(0, GetParam().step), 5);
    // Gentle is released at -300 - 30 = -330, so its band from -500 to -340 demands at least 10
    // more. PastTheEnd is released at -300 - 150 = -450, must overrun -600 and has to come back to
    // exactly that.
    const float released = offsetY();
    headless.runFrames(3);
    EXPECT_LT(offsetY(), released) << "the content keeps going the way it was flicked";
    settle();
    EXPECT_GE(offsetY(), GetParam().restLow);
    EXPECT_LE(offsetY(), GetParam().restHigh);
    // Having settled, the content must not creep in later frames.
    const float rest = offsetY();
    headless.runFrames(10);
    EXPECT_EQ(offsetY(), rest);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScrollViewFlingTest,
                         testing::Values(FlingCase{"Gentle", -6.f, -500.f, -340.f},
                                         FlingCase{"PastTheEnd", -30.f, kMin, kMin}),
                         [](const testing::TestParamInfo<FlingCase>& info) { return info.param.name; });

TEST_F(ScrollViewTest, FingerCatchesMovingContent) {
    addView();
    view->setContentOffset(Vec2(0, -300));
    drag(kInView, Vec2(0, -20), 5);
    headless.runFrames(2);
    headless.touchDown(kInView);
    // Taken right after the touch down. The finger stays down without moving, so any later change
    // would be leftover fling motion.
    const float caught = offsetY();
    headless.runFrames(10);
    EXPECT_EQ(offsetY(), caught);
    EXPECT_FALSE(isMoving());
}

TEST_F(ScrollViewTest, TouchOutsideTheViewIsNotClaimedAndNoTouchIsSwallowed) {
    addView();
    scene->addChild(ProbeLayer::create(journal, 0));
    // Below and to the left of the view's corner at (100, 100).
    headless.touchDown(Vec2(50, 50));
    EXPECT_FALSE(view->isDragging());
    headless.touchMove(Vec2(50, 90));
    headless.touchUp(Vec2(50, 90));
    EXPECT_EQ(offsetY(), 0.f);
    EXPECT_EQ(journal, (Journal{"probe.began", "probe.ended"}));

    journal.clear();
    headless.touchDown(kInView);
    EXPECT_TRUE(view->isDragging());
    headless.touchUp(kInView);
    // Claiming a touch does not swallow it here: the probe hears the same finger that the view is
    // dragging with.
    EXPECT_EQ(journal, (Journal{"probe.began", "probe.ended"}));
}

TEST_F(ScrollViewTest, HiddenViewClaimsNothing) {
    addView();
    view->setVisible(false);
    headless.touchDown(kInView);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, SecondFingerIsIgnored) {
    addView();
    view->setContentOffset(Vec2(0, -300));
    headless.touchDown(kInView, 0);
    headless.touchDown(kInView, 1);
    headless.touchMove(kInView + Vec2(0, 50), 1);
    // The second finger's move of 50 has no effect, while the first finger still controls the
    // content and adds its 20.
    EXPECT_EQ(offsetY(), -300.f);
    headless.touchMove(kInView + Vec2(0, 20), 0);
    EXPECT_EQ(offsetY(), -280.f);
}

TEST_F(ScrollViewTest, ShrunkViewStillReachesTheEndOfItsContent) {
    addView();
    view->setViewSize(Size(300, 50));  // the limits stay those of the 200-high view
    view->setContentOffset(Vec2(0, -600));
    // Starts at (250, 120), inside the view's new span of y 100 to 150. The moves ask for -600 -
    // 300 = -900 but stop at 50 - 800 = -750, the true end of the content, although the old
    // over-scroll limit is -700. It is a resting place, so settling does not pull it back.
    drag(kInView - Vec2(0, 80), Vec2(0, -100), 3, true);
    EXPECT_EQ(offsetY(), -750.f);
    settle();
    EXPECT_EQ(offsetY(), -750.f);
}

// A subclass with its own over-scroll limits and its own rule at the start of a touch, as game code
// builds on the view.
class TightScrollView : public ScrollView {
public:
    static TightScrollView* create(const Size& viewSize) {
        auto* view = new TightScrollView();
        // Called after construction, so virtual calls made during initialisation reach the
        // overrides of this class.
        view->initWithViewSize(viewSize, nullptr);
        view->autorelease();
        return view;
    }
    bool onTouchBegan(engine::Touch* touch) override {
        // Must run before the base handler, which ignores a new finger while another is being
        // tracked.
        clearTouchState();  // every new finger takes over
        return ScrollView::onTouchBegan(touch);
    }

protected:
    // Replaces the half-view over-scroll with a tenth of the height. With a view of 200 that is
    // 20, so y can run from -620 to 20, and x gets no over-scroll.
    void updateInset() override {
        m_maxInset = maxContainerOffset() + Vec2(0, getViewSize().height * 0.1f);
        m_minInset = minContainerOffset() - Vec2(0, getViewSize().height * 0.1f);
    }
};

TEST_F(ScrollViewTest, SubclassSetsItsOwnLimitsAndTouchRule) {
    auto* tight = TightScrollView::create(Size(300, 200));
    tight->setDirection(ScrollView::Direction::Vertical);
    tight->setPosition(Vec2(100, 100));
    tight->setContentSize(Size(300, 800));
    scene->addChild(tight);
    headless.touchDown(kInView, 0);
    headless.touchDown(kInView, 1);
    headless.touchMove(kInView + Vec2(0, 100), 1);
    // The second finger has taken over; its 100 upwards stops at the limit of 20. The first finger
    // is no longer tracked, so its move below changes nothing.
    EXPECT_EQ(tight->getContentOffset().y, 20.f);
    headless.touchMove(kInView + Vec2(0, -100), 0);
    EXPECT_EQ(tight->getContentOffset().y, 20.f);
}

// Keeps pushes and pops in one list, with a rect of -1 values marking a pop, so a single
// comparison checks the rect, the order and the pairing.
class ScissorRenderer : public vftest::RecordingRenderer {
public:
    void pushScissor(const engine::Rect& rect) override { events.push_back(rect); }
    void popScissor() override { events.push_back(engine::Rect(-1, -1, -1, -1)); }
    std::vector<engine::Rect> events;
};

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewsWorldRect) {
    ScissorRenderer renderer;
    addView();
    view->setScale(2.f);  // scales about its centre: 600x400 from (-50, 0)
    headless.director()->setRenderer(&renderer);
    headless.runFrames(1);
    // The renderer is a local of this test, so the director must let go of it before the test
    // returns.
    headless.director()->setRenderer(nullptr);
    // The view's centre is (250, 200), so doubling puts the corner at 250 - 300 = -50 and 200 -
    // 200 = 0.
    EXPECT_EQ(renderer.events,
              (std::vector<engine::Rect>{engine::Rect(-50, 0, 600, 400), engine::Rect(-1, -1, -1, -1)}));
}

TEST_F(ScrollViewTest, BadInputIsLoggedAndIgnored) {
    EXPECT_EQ(ScrollView::create(Size(-1, 10)), nullptr);
    addView();
    // A valid offset other than the default, so the later check shows that the bad calls left it
    // alone and did not reset it.
    view->setContentOffset(Vec2(0, -50));
    // NaN compares false with both limits, so clamping to the range would not catch it and it
    // needs a check of its own.
    view->setContentOffset(Vec2(0, std::numeric_limits<float>::quiet_NaN()));
    view->setContainer(nullptr);
    view->setViewSize(Size(std::numeric_limits<float>::infinity(), 10));
    EXPECT_EQ(offsetY(), -50.f);
    EXPECT_EQ(view->getViewSize(), Size(300, 200));
    EXPECT_TRUE(headless.hasLogLine("invalid view size"));
    EXPECT_TRUE(headless.hasLogLine("non-finite offset"));
    EXPECT_TRUE(headless.hasLogLine("container is null"));
    EXPECT_TRUE(headless.hasLogLine("setViewSize: invalid size"));
}

}  // namespace
