/*
 * Checks how a measured size in doubles becomes whole pixels. Each case goes through
 * roundScreenSize, which returns whether it took the size and writes the result to two out
 * parameters. A refused size must leave both outputs untouched, and an accepted one must also pass
 * isScreenSizeAllowed, so the two functions have to agree on the limits.
 */
#include "engine/core/ScreenSize.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace engine {
namespace {

struct MeasuredCase {
    const char* name;
    double width;
    double height;
    bool taken;
    int pixelWidth;
    int pixelHeight;
};
void PrintTo(const MeasuredCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundScreenSize : public testing::TestWithParam<MeasuredCase> {};

// What a page's CSS size times its pixel ratio may be, and what the game gets of it.
TEST_P(RoundScreenSize, TakesWholePixelsWithinTheLimitsOnly) {
    const MeasuredCase& c = GetParam();
    // A refused size has to leave -7 in both, a value no accepted case yields, so a partial write
    // shows up even when only one side is bad.
    int width = -7, height = -7;
    EXPECT_EQ(roundScreenSize(c.width, c.height, width, height), c.taken);
    EXPECT_EQ(width, c.taken ? c.pixelWidth : -7);
    EXPECT_EQ(height, c.taken ? c.pixelHeight : -7);
    if (c.taken) {
        EXPECT_TRUE(isScreenSizeAllowed(width, height));
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The limit applies after rounding: 16384.4 becomes 16384 and is taken, while 16384.5 would become
// 16385 and is refused. Likewise 0.49 rounds to 0, which is no size.
INSTANTIATE_TEST_SUITE_P(Cases, RoundScreenSize,
                         testing::Values(MeasuredCase{"Whole", 1280, 800, true, 1280, 800},
                                         MeasuredCase{"HalvesRoundUp", 1279.5, 799.49, true, 1280, 799},
                                         MeasuredCase{"TheWidestSide", 16384.4, 1, true, 16384, 1},
                                         MeasuredCase{"OnePastTheWidestSide", 16384.5, 600, false, 0, 0},
                                         MeasuredCase{"PastInt", 1e12, 600, false, 0, 0},
                                         MeasuredCase{"Infinite", kInf, 600, false, 0, 0},
                                         MeasuredCase{"NotANumber", 800, kNaN, false, 0, 0},
                                         MeasuredCase{"RoundsToNothing", 0.49, 600, false, 0, 0},
                                         MeasuredCase{"Negative", -1e12, 600, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
