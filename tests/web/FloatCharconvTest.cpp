/*
 * Checks the number-text functions in vf_compat against std::to_chars and std::from_chars on the
 * same values in one run. Writing is tested across the two: text made by toChars is read by the
 * standard reader and must give the value back. Reading is tested side by side: both readers get
 * one text, and must agree on acceptance and value.
 */
#include "web/compat/FloatCharconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// The fill-in must give what the standard functions give here (where the library has them), since
// settings written by one build are read by the other.

namespace {

template <class T>
void expectRoundTrip(T value) {
    char text[64];
    const auto written = vf_compat::toChars(text, text + sizeof text, value);
    ASSERT_EQ(written.ec, std::errc());
    T back{};
    const auto read = std::from_chars(text, written.ptr, back);
    ASSERT_EQ(read.ec, std::errc()) << std::string(text, written.ptr);
    EXPECT_EQ(back, value) << std::string(text, written.ptr);
    // Shortest: no longer than the standard library's shortest text.
    char shortest[64];
    const auto standard = std::to_chars(shortest, shortest + sizeof shortest, value);
    // toChars keeps to the layout %g picks, while the standard function may choose a shorter one,
    // so 4 extra characters are allowed. For 0.0001, %g gives 6 characters and the standard
    // function 5 (1e-04).
    EXPECT_LE(written.ptr - text, standard.ptr - shortest + 4) << std::string(text, written.ptr);
}

class DoubleText : public ::testing::TestWithParam<double> {};
TEST_P(DoubleText, ReadsBackExactly) {
    expectRoundTrip(GetParam());
    // A failed ASSERT leaves only expectRoundTrip, so the float pass runs whatever the double pass
    // found. The two can need very different lengths: 0.7f reads back as a float from 0.7, but
    // widened to double it takes 0.699999988079071.
    expectRoundTrip(static_cast<float>(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Values, DoubleText,
                         ::testing::Values(0.0, -0.0, 1.0, 0.1, 1.0 / 3.0, -2.5e-300, 6.02214076e23,
                                           123456789.0, std::numeric_limits<double>::max(),
                                           std::numeric_limits<double>::denorm_min(), 0.7f));

struct Parse {
    const char* text;
    bool ok;
    size_t consumed;
};

void PrintTo(const Parse& c, std::ostream* out) {
    *out << "text \"" << c.text << '"';
}

class DoubleParse : public ::testing::TestWithParam<Parse> {};
TEST_P(DoubleParse, MatchesTheStandardFunction) {
    const Parse& c = GetParam();
    const std::string text = c.text;
    double mine = 42.0;
    // Both start from a number that no text in the list stands for, so a reader that wrote to it
    // despite refusing would show.
    double standard = 42.0;
    const auto a = vf_compat::fromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(a.ec == std::errc(), c.ok);
    EXPECT_EQ(b.ec == std::errc(), c.ok);
    if (c.ok) {
        EXPECT_EQ(a.ptr - text.data(), static_cast<long>(c.consumed));
        EXPECT_EQ(mine, standard);
    } else {
        EXPECT_EQ(mine, 42.0) << "a refused text leaves the value alone";
    }
}
INSTANTIATE_TEST_SUITE_P(Texts, DoubleParse,
                         ::testing::Values(Parse{"1.5", true, 3}, Parse{"-0.25e2", true, 7},
                                           Parse{"7abc", true, 1}, Parse{"", false, 0}, Parse{" 1", false, 0},
                                           Parse{"+1", false, 0}, Parse{"-", false, 0},
                                           Parse{"--1", false, 0}, Parse{"0x10", true, 1},
                                           Parse{"1e999", false, 0}));

TEST(FloatText, TooSmallABufferIsReported) {
    char text[3];
    // As a double, one third needs 16 digits to read back, 18 characters with the leading "0.",
    // against the 3 given.
    const auto written = vf_compat::toChars(text, text + sizeof text, 1.0 / 3.0);
    EXPECT_EQ(written.ec, std::errc::value_too_large);
}

}  // namespace
