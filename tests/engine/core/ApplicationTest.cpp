/*
 * Checks how an application takes in new screen sizes and safe-area insets. A valid resize reaches
 * the view at once, but the game's own layout waits until layOutPendingResize, so several resizes
 * in between cost one layout. Values that make no sense are dropped and leave both view and layout
 * as they were. The view must be attached to the director first, because the layout callback reads
 * the frame size through it.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::Size;

// Counts how often the game is asked to lay itself out again, and for which frame.
class LayoutApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int layouts = 0;
    Size laidOutFor;

protected:
    void applicationScreenSizeChanged() override {
        ++layouts;
        // Read at layout time, so it shows the newest frame size and not the one that first made a
        // layout necessary.
        laidOutFor = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    }
};

class ApplicationResize : public testing::Test {
protected:
    void SetUp() override { headless.director()->setOpenGLView(&view); }
    // The view is a member of the fixture, so it is detached before it is destroyed; otherwise the
    // director would keep pointing at it.
    void TearDown() override { headless.director()->setOpenGLView(nullptr); }

    engine::GLView view;
    vftest::HeadlessDirector headless;
    LayoutApp app;
};

TEST_F(ApplicationResize, TheFrameChangesAtOnceAndTheLayoutOnceBeforeTheNextScene) {
    app.resizeScreen(1600, 900);
    EXPECT_EQ(view.getFrameSize(), Size(1600, 900));
    EXPECT_EQ(app.layouts, 0);
    // 1600 by 900 is wider in shape than the design resolution, which the starting frame of 1024
    // by 768 fits without bars.
    EXPECT_TRUE(view.fitFor(view.getDesignResolutionSize()).letterboxed);
    app.resizeScreen(800, 800);
    app.layOutPendingResize();
    // The first call uses up the pending resize, so the second finds nothing to do. Two resizes
    // and two calls give one layout, for the last size.
    app.layOutPendingResize();
    EXPECT_EQ(app.layouts, 1);
    EXPECT_EQ(app.laidOutFor, Size(800, 800));
}

struct IgnoredCase {
    const char* name;
    int width, height;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplicationResizeIgnored : public ApplicationResize, public testing::WithParamInterface<IgnoredCase> {};

TEST_P(ApplicationResizeIgnored, LeavesTheFrameAndTheLayoutAlone) {
    app.resizeScreen(GetParam().width, GetParam().height);
    // Called to show that an ignored resize leaves no layout pending either.
    app.layOutPendingResize();
    EXPECT_EQ(view.getFrameSize(), Size(1024, 768));
    EXPECT_EQ(app.layouts, 0);
    EXPECT_FALSE(view.fitFor(view.getDesignResolutionSize()).letterboxed);
}

// Repeating the current size counts as no change. The lowest int is written as a subtraction
// because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationResizeIgnored,
                         testing::Values(IgnoredCase{"TheSameSize", 1024, 768},
                                         IgnoredCase{"NoWidth", 0, 768},
                                         IgnoredCase{"NegativeHeight", 1024, -1},
                                         IgnoredCase{"IntMax", 2147483647, 2147483647},
                                         IgnoredCase{"OnePastTheWidestSide", 16385, 768},
                                         IgnoredCase{"IntMin", -2147483647 - 1, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

// Insets handed to the application, and whether the view should take them over.
struct InsetCase {
    const char* name;
    int left, top, right, bottom;
    bool taken;
};
void PrintTo(const InsetCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplicationSafeArea : public ApplicationResize, public testing::WithParamInterface<InsetCase> {};

TEST_P(ApplicationSafeArea, TakesInsetsThatLeaveRoomAndIgnoresTheRest) {
    const InsetCase& c = GetParam();
    // Four different starting values make a refusal visible: nothing may change, not even to zero.
    view.setSafeAreaInsets({1.f, 2.f, 3.f, 4.f});
    app.setSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    const engine::EdgeInsets& got = view.getSafeAreaInsets();
    const engine::EdgeInsets want =
        c.taken ? engine::EdgeInsets{float(c.left), float(c.top), float(c.right), float(c.bottom)}
                : engine::EdgeInsets{1.f, 2.f, 3.f, 4.f};
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
    // Even accepted insets do not call for a new layout.
    EXPECT_EQ(app.layouts, 0);
}

// Opposite insets are judged by their sum: 512 + 512 uses up the whole width of 1024, and 400 +
// 400 = 800 exceeds the height of 768. The last case would overflow if added as ints, where a
// wrapped sum of -2 would seem to fit.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationSafeArea,
                         testing::Values(InsetCase{"ACutoutOnTheLeft", 90, 0, 0, 0, true},
                                         InsetCase{"NoneAtAll", 0, 0, 0, 0, true},
                                         InsetCase{"Negative", -1, 0, 0, 0, false},
                                         InsetCase{"AsWideAsTheScreen", 512, 0, 512, 0, false},
                                         InsetCase{"TallerThanTheScreen", 0, 400, 0, 400, false},
                                         InsetCase{"Overflowing", 2147483647, 0, 2147483647, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
