#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GLView.h"
#include "support/EnginePrinters.h"

namespace {

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

// One row: scale is pixels per design unit, visible and origin are in design units, and the
// viewport position is in pixels. That position is zero or negative, because the scaled design
// area is at least as large as the frame.
struct ViewCase {
    const char* name;
    Size frame;
    Size design;
    float scale;
    Size visible;
    Vec2 origin;
    float viewportX, viewportY;
};
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class GLViewNoBorder : public testing::TestWithParam<ViewCase> {};

constexpr float kEps = 0.01f;

TEST_P(GLViewNoBorder, CoversTheFrameWithOneScaleAndCutsOverflowEvenly) {
    const ViewCase& vc = GetParam();
    GLView view;
    view.setFrameSize(vc.frame.width, vc.frame.height);
    view.setDesignResolutionSize(vc.design.width, vc.design.height, ResolutionPolicy::NoBorder);

    EXPECT_NEAR(view.getScaleX(), vc.scale, 1e-4f);
    EXPECT_NEAR(view.getScaleY(), vc.scale, 1e-4f);
    EXPECT_NEAR(view.getVisibleSize().width, vc.visible.width, kEps);
    EXPECT_NEAR(view.getVisibleSize().height, vc.visible.height, kEps);
    EXPECT_NEAR(view.getVisibleOrigin().x, vc.origin.x, kEps);
    EXPECT_NEAR(view.getVisibleOrigin().y, vc.origin.y, kEps);
    const auto& vp = view.getViewportRect();
    EXPECT_NEAR(vp.origin.x, vc.viewportX, kEps);
    EXPECT_NEAR(vp.origin.y, vc.viewportY, kEps);
    // The viewport holds the whole scaled design area, so it can be larger than the frame: 768 x
    // 1.875 = 1440 pixels high on a frame of 1080.
    EXPECT_NEAR(vp.size.width, vc.design.width * vc.scale, 0.05f);
    EXPECT_NEAR(vp.size.height, vc.design.height * vc.scale, 0.05f);

    // Screen corners (top-left origin) land on the visible area's corners.
    const Vec2 topLeft = view.convertScreenToDesign(0.f, 0.f);
    EXPECT_NEAR(topLeft.x, vc.origin.x, kEps);
    // Screen y grows downwards and design y upwards, so the top of the screen is the upper end of
    // the visible area, for instance 96 + 576 = 672.
    EXPECT_NEAR(topLeft.y, vc.origin.y + vc.visible.height, kEps);
    const Vec2 bottomRight = view.convertScreenToDesign(vc.frame.width, vc.frame.height);
    EXPECT_NEAR(bottomRight.x, vc.origin.x + vc.visible.width, kEps);
    EXPECT_NEAR(bottomRight.y, vc.origin.y, kEps);
    const Vec2 centre = view.convertScreenToDesign(vc.frame.width / 2, vc.frame.height / 2);
    EXPECT_NEAR(centre.x, vc.design.width / 2, kEps);
    EXPECT_NEAR(centre.y, vc.design.height / 2, kEps);
}

// The scale is the larger of the two frame to design ratios. For 1280 x 1024 these are 1.25 and
// 1.3333; the design is then 1365.33 pixels wide, 85.33 too many, so 42.67 are cut on each side,
// which is 32 design units and leaves 960 of 1024.
INSTANTIATE_TEST_SUITE_P(
    Frames, GLViewNoBorder,
    testing::Values(
        ViewCase{"Frame2048x1536", {2048, 1536}, {1024, 768}, 2.f, {1024, 768}, {0, 0}, 0, 0},
        ViewCase{"Frame1920x1080", {1920, 1080}, {1024, 768}, 1.875f, {1024, 576}, {0, 96}, 0, -180},
        ViewCase{"Frame1280x800", {1280, 800}, {1024, 768}, 1.25f, {1024, 640}, {0, 64}, 0, -80},
        ViewCase{"Frame1280x1024", {1280, 1024}, {1024, 768}, 4.f / 3.f, {960, 768}, {32, 0}, -42.6667f, 0},
        // The game enlarges the design area to the frame's aspect: then nothing is cut.
        ViewCase{
            "Enlarged1920x1080", {1920, 1080}, {1365.3334f, 768}, 1.40625f, {1365.3334f, 768}, {0, 0}, 0, 0},
        ViewCase{
            "Enlarged1280x800", {1280, 800}, {1228.8f, 768}, 1280.f / 1228.8f, {1228.8f, 768}, {0, 0}, 0, 0},
        ViewCase{"Enlarged1280x1024", {1280, 1024}, {1024, 819.2f}, 1.25f, {1024, 819.2f}, {0, 0}, 0, 0}),
    [](const testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// How a scene laid out for `layout` is shown on the view (frame, design resolution): with no border when
// the layout is the view's and the view has followed its frame, otherwise whole inside bars.
struct FitCase {
    const char* name;
    Size frame;
    Size design;
    bool resizedSince;  // the frame changed after the design resolution was set
    Size layout;
    bool letterboxed;
    float scale;
    // The area of the whole frame in layout units, bars included; visible is the part inside the
    // bars. The two are equal when there are no bars.
    engine::Rect drawn;
    engine::Rect visible;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class GLViewFit : public testing::TestWithParam<FitCase> {};

TEST_P(GLViewFit, ShowsTheSceneByThePolicyOrWholeInsideBars) {
    const FitCase& c = GetParam();
    GLView view;
    if (c.resizedSince) {
        // The order decides the outcome: a resizeFrame after the design resolution leaves the view
        // behind its frame, while a design resolution set last brings them together.
        view.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
        view.resizeFrame(c.frame.width, c.frame.height);
    } else {
        view.setFrameSize(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
    }
    const engine::ViewFit fit = view.fitFor(c.layout);
    EXPECT_EQ(fit.letterboxed, c.letterboxed);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
    for (const auto& [got, want] :
         {std::pair{fit.drawnArea, c.drawn}, std::pair{fit.visibleArea, c.visible}}) {
        EXPECT_NEAR(got.origin.x, want.origin.x, kEps) << testing::PrintToString(got);
        EXPECT_NEAR(got.origin.y, want.origin.y, kEps) << testing::PrintToString(got);
        EXPECT_NEAR(got.size.width, want.size.width, kEps) << testing::PrintToString(got);
        EXPECT_NEAR(got.size.height, want.size.height, kEps) << testing::PrintToString(got);
    }
    // The frame's corners land on the drawn area's corners, its centre on the scene's centre.
    const Vec2 topLeft = view.convertScreenToDesign(0.f, 0.f, fit);
    EXPECT_NEAR(topLeft.x, c.drawn.getMinX(), kEps);
    EXPECT_NEAR(topLeft.y, c.drawn.getMaxY(), kEps);
    const Vec2 bottomRight = view.convertScreenToDesign(c.frame.width, c.frame.height, fit);
    EXPECT_NEAR(bottomRight.x, c.drawn.getMaxX(), kEps);
    EXPECT_NEAR(bottomRight.y, c.drawn.getMinY(), kEps);
    const Vec2 centre = view.convertScreenToDesign(c.frame.width / 2, c.frame.height / 2, fit);
    // Holds with and without bars, since both the cut and the bars are split evenly.
    EXPECT_NEAR(centre.x, c.layout.width / 2, kEps);
    EXPECT_NEAR(centre.y, c.layout.height / 2, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GLViewFit,
    testing::Values(
        FitCase{"OwnLayoutNoBorder",
                {1920, 1080},
                {1365.3334f, 1024},
                false,
                {1365.3334f, 1024},
                false,
                1.40625f,
                {0, 128, 1365.3334f, 768},
                {0, 128, 1365.3334f, 768}},
        // Widened from 4:3: 1200 x 900 in the middle of 1600 x 900, bars of 200 pixels on both sides.
        FitCase{"FourByThreeWidened",
                {1600, 900},
                {1024, 768},
                true,
                {1024, 768},
                true,
                1.171875f,
                {-170.6667f, 0, 1365.3334f, 768},
                {0, 0, 1024, 768}},
        // Made square: 800 x 600 in the middle, bars of 100 pixels above and below.
        FitCase{"FourByThreeSquared",
                {800, 800},
                {1024, 768},
                true,
                {1024, 768},
                true,
                800.f / 1024.f,
                {0, -128, 1024, 1024},
                {0, 0, 1024, 768}},
        // The view already follows the new frame; an older scene keeps its own layout, whole.
        FitCase{"OlderLayoutAfterTheNewOne",
                {1024, 768},
                {1024, 768},
                false,
                {1365.3334f, 1024},
                true,
                0.75f,
                {0, 0, 1365.3334f, 1024},
                {0, 0, 1365.3334f, 1024}},
        // A frame of the same shape: the layout still fits it, with no border.
        FitCase{"SameShapeResized",
                {2048, 1536},
                {1024, 768},
                true,
                {1024, 768},
                false,
                2.f,
                {0, 0, 1024, 768},
                {0, 0, 1024, 768}}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(GLView, SettingTheDesignResolutionAfterAResizeEndsTheLetterbox) {
    GLView view;
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
    view.resizeFrame(1600, 900);
    EXPECT_TRUE(view.fitFor(Size(1024, 768)).letterboxed);
    view.setDesignResolutionSize(1365.3334f, 768, ResolutionPolicy::NoBorder);
    EXPECT_FALSE(view.fitFor(Size(1365.3334f, 768)).letterboxed);
    // The comparison is with the current design resolution, so a scene built for the former one
    // stays in bars.
    EXPECT_TRUE(view.fitFor(Size(1024, 768)).letterboxed);
    view.resizeFrame(0, 900);  // unusable: ignored
    EXPECT_EQ(view.getFrameSize(), Size(1600, 900));
    // The refused size must not mark the view as resized either, or the matching scene would get
    // bars again.
    EXPECT_FALSE(view.fitFor(Size(1365.3334f, 768)).letterboxed);
}

// A scene laid out for one shape, the frame turned away and back: back at the shape it was made for
// the scene fills the frame again, before any new layout.
TEST(GLView, ResizingBackToTheLaidOutShapeEndsTheLetterbox) {
    GLView view;
    view.setFrameSize(2400, 1080);
    const Size layout(1706.6666f, 1280);
    view.setDesignResolutionSize(layout.width, layout.height, ResolutionPolicy::NoBorder);
    const engine::ViewFit before = view.fitFor(layout);
    view.resizeFrame(1080, 2400);
    EXPECT_TRUE(view.fitFor(layout).letterboxed);
    view.resizeFrame(2400, 1080);
    const engine::ViewFit back = view.fitFor(layout);
    EXPECT_FALSE(back.letterboxed);
    EXPECT_FLOAT_EQ(back.scale, before.scale);
    EXPECT_EQ(back.drawnArea, before.drawnArea);
    // Half the size, the same shape: the layout fits too.
    view.resizeFrame(1200, 540);
    EXPECT_FALSE(view.fitFor(layout).letterboxed);
    view.resizeFrame(1920, 1080);
    EXPECT_TRUE(view.fitFor(layout).letterboxed);
}

// A frame narrower than the narrowest shape shows the design at that shape, across the frame's width,
// between bars above and below; touches and the safe area follow the bars.
struct NarrowCase {
    const char* name;
    Size frame;
    Size design;
    Size shown;
    float scale;
    engine::Rect visible;
    bool letterboxed;
};
void PrintTo(const NarrowCase& c, std::ostream* os) {
    *os << c.name;
}

class GLViewNarrowest : public testing::TestWithParam<NarrowCase> {};

TEST_P(GLViewNarrowest, ShowsTheNarrowestShapeWholeBetweenBars) {
    const NarrowCase& c = GetParam();
    GLView view;
    view.setNarrowestShape(1.f);
    view.setFrameSize(c.frame.width, c.frame.height);
    view.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
    EXPECT_NEAR(view.getShownFrameSize().width, c.shown.width, kEps);
    EXPECT_NEAR(view.getShownFrameSize().height, c.shown.height, kEps);
    EXPECT_NEAR(view.getScaleX(), c.scale, 1e-4f);
    EXPECT_NEAR(view.getVisibleOrigin().x, c.visible.origin.x, kEps);
    EXPECT_NEAR(view.getVisibleOrigin().y, c.visible.origin.y, kEps);
    EXPECT_NEAR(view.getVisibleSize().width, c.visible.size.width, kEps);
    EXPECT_NEAR(view.getVisibleSize().height, c.visible.size.height, kEps);

    const engine::ViewFit fit = view.fitFor(c.design);
    EXPECT_EQ(fit.letterboxed, c.letterboxed);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
    EXPECT_NEAR(fit.visibleArea.getMinY(), c.visible.getMinY(), kEps);
    EXPECT_NEAR(fit.visibleArea.getMaxY(), c.visible.getMaxY(), kEps);
    // The frame's centre is the design's centre; the shown area's top edge, below the upper bar, is the
    // visible area's top.
    const float bar = (c.frame.height - c.shown.height) * 0.5f;
    for (const auto* convert : {"view", "fit"}) {
        const bool byFit = convert[0] == 'f';
        const Vec2 centre = byFit ? view.convertScreenToDesign(c.frame.width / 2, c.frame.height / 2, fit)
                                  : view.convertScreenToDesign(c.frame.width / 2, c.frame.height / 2);
        EXPECT_NEAR(centre.x, c.design.width / 2, kEps) << convert;
        EXPECT_NEAR(centre.y, c.design.height / 2, kEps) << convert;
        const Vec2 topLeft =
            byFit ? view.convertScreenToDesign(0.f, bar, fit) : view.convertScreenToDesign(0.f, bar);
        EXPECT_NEAR(topLeft.x, c.visible.getMinX(), kEps) << convert;
        EXPECT_NEAR(topLeft.y, c.visible.getMaxY(), kEps) << convert;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, GLViewNarrowest,
                         testing::Values(NarrowCase{"Portrait1080x2400",
                                                    {1080, 2400},
                                                    {1365.3334f, 1024},
                                                    {1080, 1080},
                                                    1080.f / 1024.f,
                                                    {170.6667f, 0, 1024, 1024},
                                                    true},
                                         NarrowCase{"SlightlyTall1000x1100",
                                                    {1000, 1100},
                                                    {1365.3334f, 1024},
                                                    {1000, 1000},
                                                    1000.f / 1024.f,
                                                    {170.6667f, 0, 1024, 1024},
                                                    true},
                                         NarrowCase{"Square1080x1080",
                                                    {1080, 1080},
                                                    {1365.3334f, 1024},
                                                    {1080, 1080},
                                                    1080.f / 1024.f,
                                                    {170.6667f, 0, 1024, 1024},
                                                    false},
                                         NarrowCase{"Wide2400x1080",
                                                    {2400, 1080},
                                                    {1706.6666f, 1280},
                                                    {2400, 1080},
                                                    2400.f / 1706.6666f,
                                                    {0, 256, 1706.6666f, 768},
                                                    false}),
                         [](const testing::TestParamInfo<NarrowCase>& info) { return info.param.name; });

TEST(GLViewNarrowest, UnusableShapesAreIgnored) {
    GLView view;
    view.setNarrowestShape(1.f);
    view.setNarrowestShape(NAN);
    view.setNarrowestShape(-2.f);
    view.setFrameSize(1080, 2400);
    EXPECT_EQ(view.getShownFrameSize(), Size(1080, 1080));
}

TEST(GLView, UnusableSizesAreIgnored) {
    GLView view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
    view.setFrameSize(0, 1080);
    // Ordered comparisons with NaN are false, so a check for values of zero or less would not
    // catch it by itself.
    view.setDesignResolutionSize(NAN, 768, ResolutionPolicy::NoBorder);
    view.setDesignResolutionSize(1024, -1, ResolutionPolicy::NoBorder);
    EXPECT_EQ(view.getFrameSize(), Size(1920, 1080));
    EXPECT_EQ(view.getDesignResolutionSize(), Size(1024, 768));
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.875f);
}

}  // namespace

namespace {

// The safe area is the visible area less each inset, converted at the view's scale.
TEST(GLViewSafeArea, TakesEachInsetOffItsOwnEdgeOfTheVisibleArea) {
    GLView view;
    view.setFrameSize(2400.f, 1080.f);
    view.setDesignResolutionSize(1024.f, 768.f, ResolutionPolicy::NoBorder);
    const engine::Rect whole = view.getSafeArea();
    EXPECT_NEAR(whole.origin.x, view.getVisibleOrigin().x, kEps);
    EXPECT_NEAR(whole.size.height, view.getVisibleSize().height, kEps);

    const float scale = view.getScaleX();
    view.setSafeAreaInsets({120.f, 0.f, 60.f, 30.f});
    const engine::Rect safe = view.getSafeArea();
    EXPECT_NEAR(safe.getMinX(), view.getVisibleOrigin().x + 120.f / scale, kEps);
    EXPECT_NEAR(safe.getMaxX(), view.getVisibleOrigin().x + view.getVisibleSize().width - 60.f / scale, kEps);
    EXPECT_NEAR(safe.getMinY(), view.getVisibleOrigin().y + 30.f / scale, kEps);
    EXPECT_NEAR(safe.getMaxY(), view.getVisibleOrigin().y + view.getVisibleSize().height, kEps);
}

// Between bars, an inset that only covers a bar leaves the scene's edge as it is.
TEST(GLViewSafeArea, InsetsOverTheBarsLeaveTheVisibleArea) {
    GLView view;
    view.setNarrowestShape(1.f);
    view.setFrameSize(1080.f, 2400.f);
    view.setDesignResolutionSize(1365.3334f, 1024.f, ResolutionPolicy::NoBorder);
    const float scale = view.getScaleX();
    // The cutout at the top lies in the upper bar (660 pixels); the bottom one reaches 40 pixels in.
    view.setSafeAreaInsets({54.f, 120.f, 0.f, 700.f});
    const engine::Rect safe = view.getSafeArea();
    EXPECT_NEAR(safe.getMinX(), 170.6667f + 54.f / scale, kEps);
    EXPECT_NEAR(safe.getMaxX(), 170.6667f + 1024.f, kEps);
    EXPECT_NEAR(safe.getMinY(), 40.f / scale, kEps);
    EXPECT_NEAR(safe.getMaxY(), 1024.f, kEps);
}

// Insets kept from a larger frame may leave no room on the new one: the safe area is then the whole
// visible area, never a line off its edge where controls would be lost.
TEST(GLViewSafeArea, InsetsThatLeaveNoRoomAreNotApplied) {
    struct Case {
        const char* name;
        float narrowest;
        Size firstFrame;
        engine::EdgeInsets insets;
        Size frame;
    };
    const Case cases[] = {
        {"kept across a resize to a smaller frame",
         0.f,
         {1920.f, 1080.f},
         {900.f, 500.f, 900.f, 500.f},
         {320.f, 240.f}},
        {"kept across a turn", 0.f, {2400.f, 1080.f}, {1100.f, 0.f, 1100.f, 0.f}, {1080.f, 2400.f}},
        {"kept across a resize to a frame with bars",
         1.f,
         {4000.f, 4000.f},
         {0.f, 1900.f, 0.f, 1900.f},
         {1080.f, 2400.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLView view;
        view.setNarrowestShape(c.narrowest);
        view.setFrameSize(c.firstFrame.width, c.firstFrame.height);
        view.setDesignResolutionSize(1024.f, 768.f, ResolutionPolicy::NoBorder);
        view.setSafeAreaInsets(c.insets);
        view.resizeFrame(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(1024.f, 768.f, ResolutionPolicy::NoBorder);
        const engine::Rect safe = view.getSafeArea();
        EXPECT_NEAR(safe.getMinX(), view.getVisibleOrigin().x, kEps);
        EXPECT_NEAR(safe.getMinY(), view.getVisibleOrigin().y, kEps);
        EXPECT_NEAR(safe.size.width, view.getVisibleSize().width, kEps);
        EXPECT_NEAR(safe.size.height, view.getVisibleSize().height, kEps);
    }
}

}  // namespace
