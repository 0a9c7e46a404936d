/*
 * Pins down how a PlistValue converts and stores data, without any parsing. A table of values runs
 * through the four numeric and boolean readers, and the remaining tests cover text, bytes,
 * dictionaries and the builders. The common rule is that asking a value for something it doesn't
 * hold gives a fallback, an empty result or null, and that a builder call on the wrong type
 * changes nothing.
 */
#include "engine/io/PlistValue.h"

#include <gtest/gtest.h>

namespace {

using engine::PlistValue;

struct ConversionCase {
    const char* name;
    PlistValue value;
    // The return value expected from getNumber. It is false for a bool, although asBool can read
    // one.
    bool isNumber;
    float asFloat;
    int asInt;
    bool asBool;
};
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class PlistValueConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(PlistValueConversion, FollowsTheLenientRules) {
    // The fallbacks passed below are part of the table: a row that expects -1 or false may mean
    // that the conversion was refused.
    const ConversionCase& c = GetParam();
    double number = -1.0;
    EXPECT_EQ(c.value.getNumber(number), c.isNumber);
    EXPECT_FLOAT_EQ(c.value.asFloat(-1.f), c.asFloat);
    // Fractions are cut towards zero, so 2.75 gives 2 and -2.75 gives -2. Numbers beyond the range
    // of int, such as 1e12 or 2 to the power 40, give the fallback and are not clamped or wrapped.
    EXPECT_EQ(c.value.asInt(-1), c.asInt);
    // Numbers count as true unless they are zero, and so does text that reads as a number. YES is
    // understood as well, though it is no number.
    EXPECT_EQ(c.value.asBool(false), c.asBool);
}

// Fallbacks in the table: asFloat -1, asInt -1, asBool false.
INSTANTIATE_TEST_SUITE_P(
    PlistValue, PlistValueConversion,
    testing::Values(ConversionCase{"Real", PlistValue::makeReal(2.75), true, 2.75f, 2, true},
                    ConversionCase{"NegativeReal", PlistValue::makeReal(-2.75), true, -2.75f, -2, true},
                    ConversionCase{"RealZero", PlistValue::makeReal(0.0), true, 0.f, 0, false},
                    ConversionCase{"RealBeyondInt", PlistValue::makeReal(1e12), true, 1e12f, -1, true},
                    ConversionCase{"Integer", PlistValue::makeInteger(771), true, 771.f, 771, true},
                    ConversionCase{"IntegerBeyondInt", PlistValue::makeInteger(int64_t{1} << 40), true,
                                   1099511627776.f, -1, true},
                    ConversionCase{"NumericString", PlistValue::makeString(" 12.5 "), true, 12.5f, 12, true},
                    ConversionCase{"WordString", PlistValue::makeString("twelve"), false, -1.f, -1, false},
                    ConversionCase{"YesString", PlistValue::makeString("YES"), false, -1.f, -1, true},
                    ConversionCase{"EmptyString", PlistValue::makeString(""), false, -1.f, -1, false},
                    ConversionCase{"True", PlistValue::makeBool(true), false, -1.f, -1, true},
                    ConversionCase{"Data", PlistValue::makeData({1, 2}), false, -1.f, -1, false},
                    ConversionCase{"Dict", PlistValue::makeDict(), false, -1.f, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlistValue, AsBoolFallsBackOnlyForUnrelatedText) {
    // Passing true as the fallback separates the outcomes: unknown text returns it, while "No" and
    // a stored false must override it.
    EXPECT_TRUE(PlistValue::makeString("maybe").asBool(true));
    EXPECT_FALSE(PlistValue::makeString("No").asBool(true));
    EXPECT_FALSE(PlistValue::makeBool(false).asBool(true));
}

TEST(PlistValue, TextAndBytesBelongToTheirTypes) {
    EXPECT_EQ(PlistValue::makeString("fire.png").asString(), "fire.png");
    EXPECT_EQ(PlistValue::makeDate("2011-05-04T12:00:00Z").asString(), "2011-05-04T12:00:00Z");
    // A number is not formatted as text; asString returns content for strings and dates and is
    // empty here.
    EXPECT_EQ(PlistValue::makeReal(1.0).asString(), "");
    EXPECT_EQ(PlistValue::makeData({7, 8}).asData(), (std::vector<uint8_t>{7, 8}));
    // The text would be valid base64, but a string is not decoded on request. Bytes come only from
    // a data value.
    EXPECT_TRUE(PlistValue::makeString("AAAA").asData().empty());
}

TEST(PlistValue, DictionaryKeepsOrderAndReplacesDuplicates) {
    PlistValue dict = PlistValue::makeDict();
    dict.set("b", PlistValue::makeInteger(1));
    dict.set("a", PlistValue::makeInteger(2));
    // Setting an existing key replaces its value in place: b stays at index 0 and now holds 3, and
    // the size remains 2.
    dict.set("b", PlistValue::makeInteger(3));
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.keyAt(0), "b");
    EXPECT_EQ(dict.keyAt(1), "a");
    // An index past the end gives an empty key here and a null pointer from at, so callers can
    // probe without checking the size first.
    EXPECT_EQ(dict.keyAt(2), "");
    ASSERT_NE(dict.find("b"), nullptr);
    EXPECT_EQ(dict.find("b")->asInt(), 3);
    EXPECT_EQ(dict.find("c"), nullptr);
    EXPECT_EQ(dict.at(1)->asInt(), 2);
    EXPECT_EQ(dict.at(2), nullptr);
}

TEST(PlistValue, BuildersIgnoreTheWrongType) {
    PlistValue array = PlistValue::makeArray();
    array.append(PlistValue::makeBool(true));
    // An array has no keys, so this call is ignored and the size stays at the one appended
    // element.
    array.set("key", PlistValue::makeBool(true));
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array.find("key"), nullptr);

    PlistValue text = PlistValue::makeString("x");
    text.append(PlistValue::makeBool(true));
    text.set("key", PlistValue::makeBool(true));
    // The size counts child elements, not characters, so a string reports 0 even though it holds
    // text.
    EXPECT_EQ(text.size(), 0u);
}

}  // namespace
