#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlDrawablesFixture.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// A 32 x 48 picture, red on its lower half and blue on its upper half, as a bar from the bottom at
// (8, 8): 41.67 % of 48 rows is 20 rows, y 8..28, all of them from the red half.
TEST_F(GlDrawablesTest, BarFromABottomMidpointCoversOnlyTheBottomShare) {
    m_stage.write("gauge.png", 32, 48, [](int, int yFromTop) { return yFromTop < 24 ? kBlue : kRed; });
    ProgressBar* bar = ProgressBar::create(Sprite::create("gauge.png"));
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(41.67f);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(8, 8);
    Image screen;
    drawScreen(bar, screen);

    int rowsShown = 0;
    for (int y = 0; y < 64; ++y) {
        const Color4B c = pixelAt(screen, 20, 63 - y);
        if (c.a == 0) continue;
        ++rowsShown;
        EXPECT_TRUE(y >= 8 && y < 28) << "row " << y << " shown";
        EXPECT_TRUE(closeTo(c, kRed)) << "row " << y << ": " << describe(c);
    }
    EXPECT_EQ(rowsShown, 20);
    // Full width.
    expectProbes(screen, {{8, 10, kRed}, {39, 10, kRed}, {7, 10, kClear}, {40, 10, kClear}});
}

// A 32 x 32 white picture centred on (32, 32); probes at the middles of its four quadrants.
struct Sweep {
    const char* name;
    bool reverse;
    float percentage;
    bool topLeft, topRight, bottomLeft, bottomRight;
};
void PrintTo(const Sweep& c, std::ostream* os) {
    *os << c.name;
}

class RadialSweepTest : public GlDrawablesTest, public ::testing::WithParamInterface<Sweep> {};

TEST_P(RadialSweepTest, RevealsQuadrantsFromTwelveOClock) {
    m_stage.write("dial.png", 32, 32, kWhite);
    ProgressBar* bar = ProgressBar::create(Sprite::create("dial.png"));
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressBar::Type::Radial);
    bar->setReverseDirection(GetParam().reverse);
    bar->setPercentage(GetParam().percentage);
    bar->setPosition(32, 32);
    Image screen;
    drawScreen(bar, screen);
    auto expect = [](bool shown) { return shown ? kWhite : kClear; };
    expectProbes(screen, {{24, 40, expect(GetParam().topLeft)},
                          {40, 40, expect(GetParam().topRight)},
                          {24, 24, expect(GetParam().bottomLeft)},
                          {40, 24, expect(GetParam().bottomRight)},
                          // Near the edges of the quadrant boundaries too.
                          {30, 46, expect(GetParam().topLeft)},
                          {33, 46, expect(GetParam().topRight)},
                          {17, 33, expect(GetParam().topLeft)},
                          {17, 30, expect(GetParam().bottomLeft)}});
}

INSTANTIATE_TEST_SUITE_P(Sweeps, RadialSweepTest,
                         ::testing::Values(
                             // Clockwise from 12 o'clock a quarter is the upper-right quadrant.
                             Sweep{"ClockwiseQuarter", false, 25.f, false, true, false, false},
                             // Reversed, a quarter is exactly the upper-left quadrant.
                             Sweep{"ReverseQuarter", true, 25.f, true, false, false, false},
                             Sweep{"ReverseHalf", true, 50.f, true, false, true, false},
                             Sweep{"ClockwiseThreeQuarters", false, 75.f, false, true, true, true},
                             Sweep{"Full", false, 100.f, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
