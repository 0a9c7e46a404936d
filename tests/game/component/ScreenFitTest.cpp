#include "Component/ScreenFit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Node.h"
#include "game/support/ScreenLayout.h"
#include "support/HeadlessDirector.h"

namespace {

constexpr float kEps = 0.01f;

class ScreenFitTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->setSafeAreaInsets({});
        vftest::layOutScreen(engine::Size(1024, 768));
    }

    vftest::HeadlessDirector m_director;
};

// 2400 x 1080: the real design area is 1706.67 x 1280 and the screen shows y from 256 to 1024, at
// 1.40625 pixels a unit.
TEST_F(ScreenFitTest, TheControlAreaTakesEachUnsafeEdgeAndAMarginOffTheVisibleArea) {
    vftest::layOutScreen(engine::Size(2400, 1080));
    const engine::Rect visible = ScreenFit::visibleArea();
    EXPECT_NEAR(visible.getMinY(), 256.f, kEps);
    EXPECT_NEAR(visible.getMaxY(), 1024.f, kEps);
    const engine::Rect whole = ScreenFit::controlArea();
    EXPECT_EQ(whole, visible) << "nothing unsafe: no margin either";

    engine::Director::getInstance()->getOpenGLView()->setSafeAreaInsets({100.f, 0.f, 60.f, 0.f});
    const engine::Rect safe = ScreenFit::controlArea();
    const float scale = 2400.f / 1706.6666f;
    EXPECT_NEAR(safe.getMinX(), 100.f / scale + ScreenFit::kSafeMargin, kEps);
    EXPECT_NEAR(safe.getMaxX(), 1706.6666f - 60.f / scale - ScreenFit::kSafeMargin, kEps);
    EXPECT_NEAR(safe.getMinY(), 256.f, kEps);
    EXPECT_NEAR(safe.getMaxY(), 1024.f, kEps);
}

struct KeepCase {
    const char* name;
    engine::Vec2 at;  // where a 100 x 40 node (centred anchor) stands in a parent at `parentAt`
    float parentScale;
    engine::Vec2 move;  // expected, in scene units
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenFitKeep : public ScreenFitTest, public ::testing::WithParamInterface<KeepCase> {};

// The area is (0, 0)-(1000, 500).
TEST_P(ScreenFitKeep, MovesTheLeastThatBringsTheNodeInside) {
    const KeepCase& c = GetParam();
    engine::Node* root = engine::Node::create();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(20.f, 10.f);
    parent->setScale(c.parentScale);
    root->addChild(parent);
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(100.f, 40.f));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setPosition(c.at);
    parent->addChild(node);
    const engine::Rect before = ScreenFit::drawnBounds(node);

    const engine::Vec2 move = ScreenFit::keepInside(node, engine::Rect(0.f, 0.f, 1000.f, 500.f));
    EXPECT_NEAR(move.x, c.move.x, kEps);
    EXPECT_NEAR(move.y, c.move.y, kEps);
    const engine::Rect after = ScreenFit::drawnBounds(node);
    EXPECT_NEAR(after.getMinX(), before.getMinX() + c.move.x, kEps);
    EXPECT_NEAR(after.getMinY(), before.getMinY() + c.move.y, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenFitKeep,
    ::testing::Values(KeepCase{"InsideStays", {400.f, 200.f}, 1.f, {0.f, 0.f}},
                      KeepCase{"TouchingTheEdgeStays", {930.f, 470.f}, 1.f, {0.f, 0.f}},
                      KeepCase{"PastTheRightEdge", {1000.f, 200.f}, 1.f, {-70.f, 0.f}},
                      KeepCase{"PastTheLowerLeftCorner", {0.f, 0.f}, 1.f, {30.f, 10.f}},
                      // In a parent scaled by 2 the node is 200 x 80 and stands at 20 + 2 x.
                      KeepCase{"ScaledParentMovesInSceneUnits", {480.f, 100.f}, 2.f, {-80.f, 0.f}},
                      // 2.5 x 100 wide in 1000 fits; 2.5 x 40 = 100 high fits too.
                      KeepCase{"ScaledParentPastTheTop", {100.f, 200.f}, 2.5f, {0.f, -60.f}},
                      // 12 x 100 = 1200 is wider than the area: centred on it; 12 x 40 = 480 high fits.
                      KeepCase{"WiderThanTheAreaIsCentred", {10.f, 10.f}, 12.f, {360.f, 110.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFitTest, BoundsCountTheNodeAndItsShownChildren) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(50.f, 50.f));
    engine::Node* star = engine::Node::create();
    star->setContentSize(engine::Size(20.f, 20.f));
    star->setPosition(100.f, 0.f);
    node->addChild(star);
    engine::Node* hidden = engine::Node::create();
    hidden->setContentSize(engine::Size(20.f, 20.f));
    hidden->setPosition(-300.f, 0.f);
    hidden->setVisible(false);
    node->addChild(hidden);
    EXPECT_EQ(ScreenFit::drawnBounds(node), engine::Rect(0.f, 0.f, 120.f, 50.f));
    // A button hidden until the game reveals it is measured all the same.
    node->setVisible(false);
    EXPECT_EQ(ScreenFit::drawnBounds(node), engine::Rect(0.f, 0.f, 120.f, 50.f));
    // Moving it keeps the star, which stands past the right edge, inside too.
    EXPECT_NEAR(ScreenFit::keepInside(node, engine::Rect(-50.f, 0.f, 160.f, 100.f)).x, -10.f, kEps);
    EXPECT_EQ(ScreenFit::keepInside(nullptr, engine::Rect(0.f, 0.f, 10.f, 10.f)), engine::Vec2(0.f, 0.f));
}

}  // namespace
