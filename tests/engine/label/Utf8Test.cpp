/*
 * Feeds valid and malformed byte sequences to decodeUtf8 and compares the code points it returns.
 * A single parameterised test runs over a table of cases. In the malformed cases each rejected
 * byte gives one replacement character, and decoding picks up again at the next byte.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

using detail::decodeUtf8;
using detail::kReplacementCharacter;
constexpr char32_t R = kReplacementCharacter;

struct Utf8Case {
    const char* name;
    // A std::string and not a C string, so that a case can contain a NUL byte.
    std::string bytes;
    std::vector<char32_t> expected;
};
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesTheCodePoints) {
    std::vector<char32_t> out{U'x'};  // replaced, not appended to
    decodeUtf8(GetParam().bytes, out);
    EXPECT_EQ(out, GetParam().expected);
}

// The rejected sequences have a plausible bit pattern but a forbidden value: C0 AF would give
// 0x2F, a slash that fits in one byte, ED A0 80 would give the surrogate 0xD800, and F4 90 80 80
// would give 0x110000, one past the largest code point. EmbeddedNul passes its length of 3 because
// the constructor without a length would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Decode,
                         ::testing::Values(Utf8Case{"Empty", "", {}},
                                           Utf8Case{"Ascii", "x 4", {U'x', U' ', U'4'}},
                                           Utf8Case{"TwoBytes", "\xC3\xA9", {0xE9}},
                                           Utf8Case{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x90\xB6", {0x1F436}},
                                           Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
                                           Utf8Case{"StrayContinuation", "a\x80z", {U'a', R, U'z'}},
                                           Utf8Case{"InvalidLeadByte", "\xFF\xFE", {R, R}},
                                           Utf8Case{"TruncatedAtEnd", "a\xE2\x82", {U'a', R, R}},
                                           Utf8Case{"InterruptedByAscii", "\xE2\x82z", {R, R, U'z'}},
                                           Utf8Case{"OverlongSlash", "\xC0\xAF", {R, R}},
                                           Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                                           Utf8Case{"PastLargestCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           Utf8Case{"EmbeddedNul", std::string("a\0b", 3), {U'a', 0, U'b'}}),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine::test
