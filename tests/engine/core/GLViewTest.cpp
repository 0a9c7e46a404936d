#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GLView.h"
#include "support/EnginePrinters.h"

namespace {

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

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
    EXPECT_NEAR(vp.size.width, vc.design.width * vc.scale, 0.05f);
    EXPECT_NEAR(vp.size.height, vc.design.height * vc.scale, 0.05f);

    // Screen corners (top-left origin) land on the visible area's corners.
    const Vec2 topLeft = view.convertScreenToDesign(0.f, 0.f);
    EXPECT_NEAR(topLeft.x, vc.origin.x, kEps);
    EXPECT_NEAR(topLeft.y, vc.origin.y + vc.visible.height, kEps);
    const Vec2 bottomRight = view.convertScreenToDesign(vc.frame.width, vc.frame.height);
    EXPECT_NEAR(bottomRight.x, vc.origin.x + vc.visible.width, kEps);
    EXPECT_NEAR(bottomRight.y, vc.origin.y, kEps);
    const Vec2 centre = view.convertScreenToDesign(vc.frame.width / 2, vc.frame.height / 2);
    EXPECT_NEAR(centre.x, vc.design.width / 2, kEps);
    EXPECT_NEAR(centre.y, vc.design.height / 2, kEps);
}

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

TEST(GLView, UnusableSizesAreIgnored) {
    GLView view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
    view.setFrameSize(0, 1080);
    view.setDesignResolutionSize(NAN, 768, ResolutionPolicy::NoBorder);
    view.setDesignResolutionSize(1024, -1, ResolutionPolicy::NoBorder);
    EXPECT_EQ(view.getFrameSize(), Size(1920, 1080));
    EXPECT_EQ(view.getDesignResolutionSize(), Size(1024, 768));
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.875f);
}

}  // namespace
