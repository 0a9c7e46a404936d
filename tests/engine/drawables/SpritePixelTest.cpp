#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GlDrawablesFixture.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// An 8 x 4 picture, red on its left half and green on its right, so placement, turning and flipping
// all show.
struct Placement {
    const char* name;
    std::function<void(Sprite*)> place;
    std::vector<Probe> probes;
};
void PrintTo(const Placement& c, std::ostream* os) {
    *os << c.name;
}

class SpritePlacementTest : public GlDrawablesTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SpritePlacementTest, DrawsThePictureWhereItsTransformPutsIt) {
    m_stage.write("halves.png", 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
    Sprite* sprite = Sprite::create("halves.png");
    ASSERT_NE(sprite, nullptr);
    GetParam().place(sprite);
    Image screen;
    drawScreen(sprite, screen);
    expectProbes(screen, GetParam().probes);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacementTest,
    ::testing::Values(
        // Centred on (20, 30): x 16..24, y 28..32.
        Placement{"CentreAnchor",
                  [](Sprite* s) { s->setPosition(20, 30); },
                  {{17, 29, kRed}, {22, 30, kGreen}, {14, 30, kClear}, {20, 33, kClear}, {20, 27, kClear}}},
        // Lower-left corner on (10, 10): x 10..18, y 10..14.
        Placement{"CornerAnchor",
                  [](Sprite* s) {
                      s->setAnchorPoint(Vec2(0, 0));
                      s->setPosition(10, 10);
                  },
                  {{10, 10, kRed}, {17, 13, kGreen}, {9, 12, kClear}, {18, 12, kClear}, {12, 14, kClear}}},
        // Twice the size around (32, 32): x 24..40, y 28..36.
        Placement{"Scaled",
                  [](Sprite* s) {
                      s->setPosition(32, 32);
                      s->setScale(2);
                  },
                  {{25, 29, kRed},
                   {29, 35, kRed},
                   {35, 29, kGreen},
                   {39, 35, kGreen},
                   {23, 32, kClear},
                   {32, 36, kClear}}},
        // A quarter turn clockwise: the left (red) half points up; x 30..34, y 28..36.
        Placement{"TurnedClockwise",
                  [](Sprite* s) {
                      s->setPosition(32, 32);
                      s->setRotation(90);
                  },
                  {{31, 34, kRed}, {32, 29, kGreen}, {29, 32, kClear}, {34, 32, kClear}, {32, 36, kClear}}},
        Placement{"FlippedX",
                  [](Sprite* s) {
                      s->setPosition(20, 30);
                      s->setFlippedX(true);
                  },
                  {{17, 29, kGreen}, {22, 30, kRed}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlDrawablesTest, OpacityShowsPremultipliedOnScreen) {
    m_stage.write("white.png", 8, 8, kWhite);
    Sprite* sprite = Sprite::create("white.png");
    sprite->setPosition(32, 32);
    sprite->setColor(Color3B(255, 0, 0));
    sprite->setOpacity(128);
    Image screen;
    drawScreen(sprite, screen);
    expectProbes(screen, {{32, 32, Color4B(128, 0, 0, 128)}});
}

// A 12 x 12 picture of nine 4 x 4 cells in nine colours, stretched to 36 x 36 from (10, 10). With the
// default insets the corners stay 4 x 4, so the cells span x (and y) 10..14, 14..42 and 42..46.
TEST_F(GlDrawablesTest, NineSliceKeepsCornersUnscaledAtThreeTimesThePictureSize) {
    const Color4B cells[3][3] = {
        {kRed, kGreen, kBlue},
        {Color4B(255, 255, 0, 255), Color4B(255, 0, 255, 255), Color4B(0, 255, 255, 255)},
        {Color4B(128, 0, 0, 255), Color4B(0, 128, 0, 255), Color4B(0, 0, 128, 255)}};
    m_stage.write("cells.png", 12, 12, [&](int x, int yFromTop) { return cells[yFromTop / 4][x / 4]; });
    NineSliceSprite* panel = NineSliceSprite::create("cells.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCapInsets(), Rect(4, 4, 4, 4));
    panel->setPreferredSize(Size(36, 36));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(10, 10);
    Image screen;
    drawScreen(panel, screen);
    expectProbes(screen, {
                             // Each cell's middle (rows from the top of the picture are at the top).
                             {12, 44, cells[0][0]},
                             {28, 44, cells[0][1]},
                             {44, 44, cells[0][2]},
                             {12, 28, cells[1][0]},
                             {28, 28, cells[1][1]},
                             {44, 28, cells[1][2]},
                             {12, 12, cells[2][0]},
                             {28, 12, cells[2][1]},
                             {44, 12, cells[2][2]},
                             // Corners end after 4 pixels; scaled corners would reach 12.
                             {13, 42, cells[0][0]},
                             {42, 13, cells[2][2]},
                             {19, 44, cells[0][1]},
                             {12, 37, cells[1][0]},
                             {37, 12, cells[2][1]},
                             // Nothing outside.
                             {9, 28, kClear},
                             {46, 28, kClear},
                         });
}

}  // namespace
}  // namespace engine::test
