/*
 * Checks the conversions between standard UTF-8 and UTF-16 against tables of literal cases.
 * Well-formed text is converted in both directions, while broken text is converted in one only,
 * because U+FFFD replaces the damaged part and the way back cannot restore it. Each table feeds
 * one parameterised test, and the name in a case becomes the last part of its test's name.
 */
#include "ad/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text is a std::string built with an explicit length where needed, so a NUL inside it counts
// as content.
struct TextCase {
    const char* name;
    std::string utf8;
    std::vector<uint16_t> utf16;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase; otherwise a failure would show the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

// Both directions agree on well-formed text.
const TextCase kWellFormed[] = {
    {"Empty", "", {}},
    {"Ascii",
     "Velvet Finch/1.jpg",
     {'V', 'e', 'l', 'v', 'e', 't', ' ', 'F', 'i', 'n', 'c', 'h', '/', '1', '.', 'j', 'p', 'g'}},
    {"TwoByte", "h\xC3\xBCnd", {'h', 0x00FC, 'n', 'd'}},
    {"ThreeByte", "\xE2\x82\xAC", {0x20AC}},
    {"LastOfTheBasicPlane", "\xEF\xBF\xBF", {0xFFFF}},
    {"DogOutsideTheBasicPlane", "a\xF0\x9F\x90\xB6z", {'a', 0xD83D, 0xDC36, 'z'}},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    // Modified UTF-8 would write NUL as two bytes; standard text keeps the one byte.
    {"EmbeddedNul", std::string("a\0b", 3), {'a', 0, 'b'}},
};

class WellFormedText : public ::testing::TestWithParam<TextCase> {};

// For example U+1F436 less 0x10000 is 0xF436: its upper ten bits, 0x3D, give 0xD83D and its lower
// ten, 0x36, give 0xDC36.
TEST_P(WellFormedText, ConvertsBothWays) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.utf16, vfjni::utf8ToUtf16(c.utf8));
    EXPECT_EQ(c.utf8, vfjni::utf16ToUtf8(c.utf16));
}

// Names must be unique within a table and hold only letters, digits or underscores, or GoogleTest
// rejects them.
INSTANTIATE_TEST_SUITE_P(Utf16, WellFormedText, ::testing::ValuesIn(kWellFormed),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenUtf16 {
    const char* name;
    std::vector<uint16_t> utf16;
    std::string utf8;
};

void PrintTo(const BrokenUtf16& c, std::ostream* out) {
    *out << c.name;
}

// A surrogate without its partner becomes U+FFFD and the text around it survives.
const BrokenUtf16 kBrokenUtf16[] = {
    {"LoneHigh",
     {'a', 0xD83D, 'b'},
     "a\xEF\xBF\xBD"
     "b"},
    {"LoneLow",
     {0xDC36, 'b'},
     "\xEF\xBF\xBD"
     "b"},
    {"HighAtTheEnd", {'a', 0xD83D}, "a\xEF\xBF\xBD"},
    {"SwappedPair", {0xDC36, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"TwoHighsThenLow", {0xD83D, 0xD83D, 0xDC36}, "\xEF\xBF\xBD\xF0\x9F\x90\xB6"},
};

class BrokenJavaText : public ::testing::TestWithParam<BrokenUtf16> {};

// A failed pair must not swallow the next unit: in TwoHighsThenLow the first 0xD83D becomes EF BF
// BD, and the second still joins 0xDC36 as F0 9F 90 B6.
TEST_P(BrokenJavaText, KeepsWhatItCan) {
    EXPECT_EQ(GetParam().utf8, vfjni::utf16ToUtf8(GetParam().utf16));
}

INSTANTIATE_TEST_SUITE_P(Utf16, BrokenJavaText, ::testing::ValuesIn(kBrokenUtf16),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenUtf8 {
    const char* name;
    std::string utf8;
    std::vector<uint16_t> utf16;
};

void PrintTo(const BrokenUtf8& c, std::ostream* out) {
    *out << c.name;
}

// Bytes that start no well-formed sequence become one U+FFFD each, including the modified form's
// surrogate halves and two-byte NUL, so nothing malformed reaches Java.
const BrokenUtf8 kBrokenUtf8[] = {
    {"StrayContinuation", "a\x80z", {'a', 0xFFFD, 'z'}},
    {"Truncated", "a\xF0\x9F\x90", {'a', 0xFFFD, 0xFFFD, 0xFFFD}},
    {"Overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
    {"ModifiedNul", "\xC0\x80", {0xFFFD, 0xFFFD}},
    {"EncodedSurrogateHalf", "\xED\xA0\xBD", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
};

class BrokenNativeText : public ::testing::TestWithParam<BrokenUtf8> {};

// Truncated lacks its fourth byte, so F0, 9F and 90 give three U+FFFD after the 'a', not one for
// the whole sequence.
TEST_P(BrokenNativeText, BecomesReplacementCharacters) {
    EXPECT_EQ(GetParam().utf16, vfjni::utf8ToUtf16(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(Utf16, BrokenNativeText, ::testing::ValuesIn(kBrokenUtf8),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
