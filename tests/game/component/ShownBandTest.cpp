/*
 * Checks, for several screen shapes, the highest design row still shown and how far content must
 * move down to stay under it. Both answers depend on the shared layout that setupVisibleRect
 * stores, so each case sets that up before asking.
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
    float dropFor665;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownBandTest : public ::testing::TestWithParam<BandCase> {
protected:
    // The layout is static and outlives the test, so it goes back to plain 4:3 for whatever runs
    // next in the process.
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

// At 1920 x 1080 the 1024 units of width leave 576 of height, 288 each side of the middle row 384,
// so the top is 672. Content up to 665 fits there; at 2400 x 1080 the top is 614.4 and it must
// drop by 50.6. Shapes narrower than 4:3 stay at 768.
INSTANTIATE_TEST_SUITE_P(Shapes, ShownBandTest,
                         ::testing::Values(BandCase{"FourByThree", {1024, 768}, 768.f, 0.f},
                                           BandCase{"Taller", {1280, 1024}, 768.f, 0.f},
                                           BandCase{"SixteenByTen", {1280, 800}, 704.f, 0.f},
                                           BandCase{"SixteenByNine", {1920, 1080}, 672.f, 0.f},
                                           BandCase{"TwentyByNine", {2400, 1080}, 614.4f, -50.6f},
                                           BandCase{"TwentyOneByNine", {2560, 1080}, 600.f, -65.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
