/*
 * Pins down the grammar and rounding of parseDecimal for both float and double: the whole view
 * must be a number, the result is the nearest value, and a refusal leaves the output as it was.
 */
#include "engine/io/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace engine::test {
namespace {

struct Accepted {
    const char* text;
    double value;
};

void PrintTo(const Accepted& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DecimalTextAccepts : public ::testing::TestWithParam<Accepted> {};

// The same text is read in both widths. The -1 start values match no row, so an output that was
// never written shows up.
TEST_P(DecimalTextAccepts, ReadsTheWholeTextAsTheNearestValue) {
    double d = -1.0;
    ASSERT_TRUE(parseDecimal(GetParam().text, d));
    EXPECT_EQ(d, GetParam().value);
    float f = -1.f;
    ASSERT_TRUE(parseDecimal(GetParam().text, f));
    EXPECT_EQ(f, static_cast<float>(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Numbers, DecimalTextAccepts,
                         ::testing::Values(Accepted{"0", 0.0}, Accepted{"-2.5", -2.5}, Accepted{"0.1", 0.1},
                                           Accepted{".5", 0.5}, Accepted{"5.", 5.0}, Accepted{"1e3", 1000.0},
                                           Accepted{"-1.25E-2", -0.0125}, Accepted{"007", 7.0}));

TEST(DecimalText, ShortestTextOfAFloatReadsBackAsTheSameFloat) {
    float f = 0.f;
    ASSERT_TRUE(parseDecimal("0.1", f));
    EXPECT_EQ(f, 0.1f);
    // 16777217 is 2^24 + 1, exactly halfway between the floats 16777216 and 16777218; the tie goes
    // to the even one, 16777216.
    ASSERT_TRUE(parseDecimal("16777217", f));
    EXPECT_EQ(f, 16777216.f) << "rounded once, to the nearest float";
}

TEST(DecimalText, ASubnormalDoubleIsKept) {
    double d = 0.0;
    ASSERT_TRUE(parseDecimal("4.9e-324", d));
    // The smallest positive double is about 4.94e-324, so the text rounds to it and not to zero.
    EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
}

TEST(DecimalText, InfinityAndNanAreNumbers) {
    double d = 0.0;
    ASSERT_TRUE(parseDecimal("inf", d));
    EXPECT_EQ(d, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(parseDecimal("-infinity", d));
    EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(parseDecimal("nan", d));
    EXPECT_TRUE(std::isnan(d));
}

class DecimalTextRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(DecimalTextRefuses, LeavesTheValueAlone) {
    double d = 42.0;
    EXPECT_FALSE(parseDecimal(GetParam(), d));
    EXPECT_EQ(d, 42.0);
    float f = 42.f;
    EXPECT_FALSE(parseDecimal(GetParam(), f));
    EXPECT_EQ(f, 42.f);
}

// No leading plus, surrounding space, hex or dangling exponent is accepted. Out-of-range values
// are refused too: 1e400 does not become infinity, although "inf" is readable, and 1e-400 does not
// become zero.
INSTANTIATE_TEST_SUITE_P(Texts, DecimalTextRefuses,
                         ::testing::Values("", "-", "+1", " 1", "1 ", "1,5", "--1", "-+1", "0x10", "1e",
                                           "1.2.3", "abc", "in", "1e400", "-1e400", "1e-400"));

TEST(DecimalText, StopsAtTheEndOfTheViewNotAtTheEndOfTheString) {
    const char text[] = "12.5junk";
    double d = 0.0;
    // Four characters give "12.5"; six give "12.5ju", which is refused as a whole. The view has no
    // terminator at its end, so the parser must go by its length.
    ASSERT_TRUE(parseDecimal(std::string_view(text, 4), d));
    EXPECT_EQ(d, 12.5);
    EXPECT_FALSE(parseDecimal(std::string_view(text, 6), d));
}

}  // namespace
}  // namespace engine::test
