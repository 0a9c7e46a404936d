/*
 * Checks which part of the 1024 x 768 background a screen shows, and how content is shifted to
 * stay inside it. Screens wider than 4:3 lose rows equally at top and bottom, and narrower ones
 * lose columns at both sides. The tests set a screen shape through the shared visible rectangle
 * before asking ShownBand, then restore 4:3 so that later tests are unaffected.
 */
#include "Component/ShownBand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Component/VornVisibleRect.h"

namespace {

struct BandCase {
    const char* name;
    engine::Size frame;
    float top;
    // Zero or negative: the shift in y for content whose top is at 665.
    float dropFor665;
    // Given as x, y, width and height in background units, while the test compares edges.
    engine::Rect area;
};

// gtest prints a failing case by this name.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownBandTest : public ::testing::TestWithParam<BandCase> {
protected:
    void TearDown() override {
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
    }
};

TEST_P(ShownBandTest, TheTopShownRowAndTheDropThatKeepsContentUnderIt) {
    const BandCase& c = GetParam();
    namespaceVorn::VornVisibleRect::setupVisibleRect(c.frame, engine::Size(1024, 768));
    EXPECT_NEAR(ShownBand::top(), c.top, 0.01f);
    EXPECT_NEAR(ShownBand::dropToFit(665.f), c.dropFor665, 0.01f);
    EXPECT_EQ(ShownBand::dropToFit(c.top), 0.f) << "content reaching the top row exactly fits";
}

TEST_P(ShownBandTest, TheShownAreaIsTheMiddleOfTheBackground) {
    const BandCase& c = GetParam();
    namespaceVorn::VornVisibleRect::setupVisibleRect(c.frame, engine::Size(1024, 768));
    const engine::Rect area = ShownBand::area();
    EXPECT_NEAR(area.getMinX(), c.area.getMinX(), 0.01f);
    EXPECT_NEAR(area.getMinY(), c.area.getMinY(), 0.01f);
    EXPECT_NEAR(area.getMaxX(), c.area.getMaxX(), 0.01f);
    EXPECT_NEAR(area.getMaxY(), c.area.getMaxY(), 0.01f);
    EXPECT_FLOAT_EQ(ShownBand::bottom(), area.getMinY());
}

// The area keeps the screen's proportions. 2400 x 1080 shows 1024 x 1080 / 2400 = 460.8 rows,
// leaving (768 - 460.8) / 2 = 153.6 hidden at each end. The top is then 614.4, and content
// reaching 665 must move by 614.4 - 665 = -50.6. At 16:9 the top is 672, so 665 already fits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShownBandTest,
    ::testing::Values(BandCase{"FourByThree", {1024, 768}, 768.f, 0.f, {0, 0, 1024, 768}},
                      BandCase{"Square", {1080, 1080}, 768.f, 0.f, {128, 0, 768, 768}},
                      BandCase{"Taller", {1280, 1024}, 768.f, 0.f, {32, 0, 960, 768}},
                      BandCase{"SixteenByTen", {1280, 800}, 704.f, 0.f, {0, 64, 1024, 640}},
                      BandCase{"SixteenByNine", {1920, 1080}, 672.f, 0.f, {0, 96, 1024, 576}},
                      BandCase{"TwentyByNine", {2400, 1080}, 614.4f, -50.6f, {0, 153.6f, 1024, 460.8f}},
                      BandCase{"TwentyOneByNine", {2560, 1080}, 600.f, -65.f, {0, 168, 1024, 432}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeepCase {
    const char* name;
    engine::Vec2 centre;
    engine::Size size;
    // The expected centre, not a corner; the size is unchanged.
    engine::Vec2 kept;
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownBandKeepTest : public ::testing::TestWithParam<KeepCase> {
protected:
    void SetUp() override {
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(2400, 1080), engine::Size(1024, 768));
    }
    void TearDown() override {
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
    }
};

// At 20:9 the rows 153.6 to 614.4 of all 1024 columns show.
TEST_P(ShownBandKeepTest, MovesABoxTheLeastToBeSeenWhole) {
    const KeepCase& c = GetParam();
    const engine::Vec2 kept = ShownBand::keepInside(c.centre, c.size);
    EXPECT_NEAR(kept.x, c.kept.x, 0.01f);
    EXPECT_NEAR(kept.y, c.kept.y, 0.01f);
}

// A box is held half its size from an edge: 614.4 - 75 = 539.4 at the top, 153.6 + 120 = 273.6 at
// the bottom and 1024 - 75 = 949 at the right. One 500 high cannot fit in 460.8 rows, so it is
// centred on them at (153.6 + 614.4) / 2 = 384, and its x stays.
INSTANTIATE_TEST_SUITE_P(Boxes, ShownBandKeepTest,
                         ::testing::Values(KeepCase{"Inside", {500, 400}, {150, 150}, {500, 400}},
                                           KeepCase{
                                               "TouchingTheTopRow", {500, 539.4f}, {150, 150}, {500, 539.4f}},
                                           KeepCase{"AboveTheTop", {500, 600}, {150, 150}, {500, 539.4f}},
                                           KeepCase{"BelowTheBottom", {300, 200}, {200, 240}, {300, 273.6f}},
                                           KeepCase{"PastTheRightEdge", {1000, 400}, {150, 150}, {949, 400}},
                                           KeepCase{"TallerThanTheBand", {500, 250}, {100, 500}, {500, 384}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
