/*
 * Checks decodeBase64 on text it must accept, with or without whitespace and padding, and on text
 * it must refuse without touching the output vector.
 */
#include "engine/io/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ValidCase {
    const char* encoded;
    const char* decoded;
};
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.encoded));
}

class Base64Valid : public testing::TestWithParam<ValidCase> {};

TEST_P(Base64Valid, Decodes) {
    // The leftover byte must be gone afterwards, which shows that the output is replaced, not
    // appended to, even when the input is empty.
    std::vector<uint8_t> out = {0xAA};
    ASSERT_TRUE(engine::decodeBase64(GetParam().encoded, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), GetParam().decoded);
}

// The RFC 4648 test vectors, then the forms real files use: wrapped lines, tabs, no padding.
INSTANTIATE_TEST_SUITE_P(Base64, Base64Valid,
                         testing::Values(ValidCase{"", ""}, ValidCase{"Zg==", "f"}, ValidCase{"Zm8=", "fo"},
                                         ValidCase{"Zm9v", "foo"}, ValidCase{"Zm9vYg==", "foob"},
                                         ValidCase{"Zm9vYmE=", "fooba"}, ValidCase{"Zm9vYmFy", "foobar"},
                                         ValidCase{"\n\tZm9v\r\n  YmFy\n", "foobar"},
                                         ValidCase{"Zm9vYg", "foob"}, ValidCase{"Zm9vYmE", "fooba"},
                                         ValidCase{"Zm9vYg= =", "foob"}));

TEST(Base64, DecodesBinaryBytes) {
    // Includes the bytes that encode to the last two symbols, '+' and '/'.
    std::vector<uint8_t> out;
    ASSERT_TRUE(engine::decodeBase64("AP8QgH8+P/s=", out));
    // The last group "P/s=" holds the values 15, 63 and 44; their bits regroup into 0x3F and 0xFB,
    // with two spare bits dropped.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0xFF, 0x10, 0x80, 0x7F, 0x3E, 0x3F, 0xFB}));
}

class Base64Invalid : public testing::TestWithParam<const char*> {};

TEST_P(Base64Invalid, IsRefusedAndLeavesOutputAlone) {
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(engine::decodeBase64(GetParam(), out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
}

// The rows cover symbols outside the standard alphabet, including '-' and '_' of the URL variant,
// a lone trailing symbol whose six bits cannot fill a byte, padding that is misplaced or of the
// wrong length, data after padding, and a byte above ASCII.
INSTANTIATE_TEST_SUITE_P(Base64, Base64Invalid,
                         testing::Values("Zm9v!", "Zm-v", "Zm9_", "Z", "Zm9vY", "=", "==Zm",
                                         "Zg==Zg==", "Zg=", "Zg===", "Zm9vYmFy\x80"));

}  // namespace
