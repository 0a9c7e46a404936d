/*
 * Checks PNG decoding and encoding through engine::Image. The first half runs over the PngSuite
 * files, whose names encode size, colour type and bit depth, and derives the expected result from
 * the name or from a twin file. The second half makes its own input, either with libpng through
 * writePng or with Image's encoder, so that exact pixel values, header limits and cut-off data can
 * be tested. Comparisons are exact because the format is lossless. Failed decodes are expected to
 * log one line.
 */
#include <png.h>
#include <zlib.h>

#include <map>
#include <set>

#include "IoTestSupport.h"
#include "engine/io/Image.h"
#include "support/EnginePrinters.h"

namespace {

using engine::Color4B;
using engine::Image;
using io_test::LogCapture;

std::filesystem::path suiteFile(const std::string& name) {
    return io_test::testDataDir("pngsuite") / name;
}

// PngSuite names: sNN* are NN×NN, the cd* files test pixel aspect with odd sizes, the rest are 32×32.
std::pair<int, int> expectedSize(const std::string& name) {
    static const std::map<std::string, std::pair<int, int>> aspect = {
        {"cdfn2c08.png", {8, 32}}, {"cdhn2c08.png", {32, 8}}, {"cdsn2c08.png", {8, 8}}};
    // These names start with c, so without this lookup they would fall through to the 32 by 32
    // default.
    if (auto found = aspect.find(name); found != aspect.end()) return found->second;
    // The digit check comes before stoi, which throws on text that isn't a number. A name such as
    // s05n3p08.png yields "05" and so a side of 5.
    if (name[0] == 's' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int side = std::stoi(name.substr(1, 2));
        return {side, side};
    }
    return {32, 32};
}

// Colour type 4 and 6 carry alpha; the t* files with a transparency chunk say so in their name.
bool expectAlpha(const std::string& name) {
    // Characters 4 and 5 hold the colour type digit and its letter: basn6a08.png gives "6a".
    const std::string type = name.substr(4, 2);
    if (type == "4a" || type == "6a") return true;
    // rfind with position 0 can match only at the start, so this is a prefix test. Files that
    // begin with tp0 match none of the prefixes and are expected to be opaque.
    return name.rfind("tb", 0) == 0 || name.rfind("tm3", 0) == 0 || name.rfind("tp1", 0) == 0;
}

bool samePixels(const Image& a, const Image& b) {
    // The sizes are compared first, and the short circuit keeps std::equal from reading past the
    // end of the smaller picture.
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           std::equal(a.getData(), a.getData() + a.getDataLength(), b.getData());
}

class PngSuiteFile : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteFile, DecodesToTheSizeInItsName) {
    VF_REQUIRE_TESTDATA("pngsuite");
    const std::string& name = GetParam();
    Image image;
    LogCapture log;
    // The message after the assertion is evaluated only on failure, when the decoder is expected
    // to have logged a line for front to return.
    ASSERT_TRUE(image.initWithImageFile(suiteFile(name).string())) << log.lines().front();
    const auto [width, height] = expectedSize(name);
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);
    EXPECT_EQ(image.getDataLength(), size_t(width) * size_t(height) * 4);
    EXPECT_EQ(image.hasAlpha(), expectAlpha(name));
    // The decoder must hand over straight alpha; any multiplication is left to a later step.
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_TRUE(log.lines().empty());
    // A file without alpha still decodes to four channels, so the added channel has to be filled
    // with 255.
    if (!image.hasAlpha()) {
        for (size_t i = 3; i < image.getDataLength(); i += 4)
            ASSERT_EQ(image.getData()[i], 255) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteFile,
                         testing::ValuesIn(io_test::listTestFiles("pngsuite",
                                                                  [](const std::string& n) {
                                                                      // Names starting with x are the damaged files. They
                                                                      // are left out here and picked up by the
                                                                      // corrupt-file suite below.
                                                                      return n.size() > 4 && n[0] != 'x' &&
                                                                             n.ends_with(".png");
                                                                  })),
                         io_test::paramName);

class PngSuiteCorruptFile : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteCorruptFile, FailsWithOneLogLineAndKeepsThePicture) {
    VF_REQUIRE_TESTDATA("pngsuite");
    const std::string& name = GetParam();
    // The image starts with a known 1 by 1 picture. A decoder that resized or cleared it before
    // noticing the damage would fail the last two checks.
    const uint8_t before[4] = {1, 2, 3, 4};
    Image image;
    ASSERT_TRUE(image.initWithRawData(before, 1, 1, false));
    LogCapture log;
    EXPECT_FALSE(image.initWithImageFile(suiteFile(name).string()));
    EXPECT_TRUE(log.singleLineWith({"Image: cannot decode", name})) << testing::PrintToString(log.lines());
    EXPECT_EQ(image.getWidth(), 1);
    EXPECT_EQ(image.getPixel(0, 0), Color4B(1, 2, 3, 4));
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteCorruptFile,
                         testing::ValuesIn(io_test::listTestFiles("pngsuite",
                                                                  [](const std::string& n) {
                                                                      return n[0] == 'x' &&
                                                                             n.ends_with(".png");
                                                                  })),
                         io_test::paramName);

TEST(PngSuiteCorruptFiles, AllFourteenArePresent) {
    VF_REQUIRE_TESTDATA("pngsuite");
    // The corrupt-file suite takes its parameters from the folder, so a deleted file would simply
    // remove its own test. The fixed count makes such a loss visible.
    const auto names = io_test::listTestFiles(
        "pngsuite", [](const std::string& n) { return n[0] == 'x' && n.ends_with(".png"); });
    EXPECT_EQ(names.size(), 14u);
}

// Files that hold the same picture stored differently (interlaced, split IDAT, compression level).
class PngSuiteTwins : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(PngSuiteTwins, DecodeToIdenticalPixels) {
    VF_REQUIRE_TESTDATA("pngsuite");
    const auto& [first, second] = GetParam();
    Image a, b;
    ASSERT_TRUE(a.initWithImageFile(suiteFile(first).string()));
    ASSERT_TRUE(b.initWithImageFile(suiteFile(second).string()));
    EXPECT_TRUE(samePixels(a, b)) << first << " vs " << second;
}

std::vector<std::pair<std::string, std::string>> twinPairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& name : io_test::listTestFiles("pngsuite", [](const std::string& n) {
             // Both name groups have an i, for interlaced, as character 3. Replacing it with n
             // gives the plain version: basi0g01.png pairs with basn0g01.png.
             return (n.rfind("basi", 0) == 0 || (n[0] == 's' && n[3] == 'i')) && n.ends_with(".png");
         })) {
        if (name == io_test::kMissing) continue;  // the fixed pairs below fail, naming the folder
        std::string twin = name;
        twin[3] = 'n';
        pairs.emplace_back(name, twin);
    }
    // Each of the three other compression levels is compared with level 0.
    for (const char* level : {"z03n2c08.png", "z06n2c08.png", "z09n2c08.png"})
        pairs.emplace_back("z00n2c08.png", level);
    // Two picture types times three split variants make six pairs, each against the version with a
    // single data chunk, for example oi1n0g16.png with oi2n0g16.png.
    for (const char* type : {"0g16", "2c16"})
        for (const char* split : {"oi2n", "oi4n", "oi9n"})
            pairs.emplace_back(std::string("oi1n") + type + ".png", std::string(split) + type + ".png");
    return pairs;
}

// The first eight characters drop the extension, since a dot is not allowed in a gtest name. Both
// halves are needed because z00n2c08 and the oi1n files each occur in several pairs.
INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteTwins, testing::ValuesIn(twinPairs()), [](const auto& info) {
    return info.param.first.substr(0, 8) + "_" + info.param.second.substr(0, 8);
});

// Grey files of low bit depth expand to multiples of 255 / (2^depth - 1).
struct GreyDepthCase {
    const char* file;
    int step;
};
void PrintTo(const GreyDepthCase& c, std::ostream* os) {
    *os << c.file;
}

class PngSuiteGreyDepth : public testing::TestWithParam<GreyDepthCase> {};

TEST_P(PngSuiteGreyDepth, ExpandsToEvenlySpacedGreys) {
    VF_REQUIRE_TESTDATA("pngsuite");
    Image image;
    ASSERT_TRUE(image.initWithImageFile(suiteFile(GetParam().file).string()));
    // Collects the distinct greys so that the checks after the loop can rule out a uniform
    // picture, which would pass the remainder test if it were all black.
    std::set<int> levels;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const Color4B p = image.getPixel(x, y);
            ASSERT_TRUE(p.r == p.g && p.g == p.b && p.a == 255);
            ASSERT_EQ(p.r % GetParam().step, 0) << int(p.r);
            levels.insert(p.r);
        }
    EXPECT_EQ(*levels.begin(), 0);
    EXPECT_GT(levels.size(), 1u);
}

// The steps are 255 / 1 for one bit, 255 / 3 = 85 for two bits and 255 / 15 = 17 for four bits.
// The largest code thus lands exactly on 255.
INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteGreyDepth,
                         testing::Values(GreyDepthCase{"basn0g01.png", 255},
                                         GreyDepthCase{"basn0g02.png", 85},
                                         GreyDepthCase{"basn0g04.png", 17}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 8); });

// A transparent colour (tRNS) turns exactly the matching pixels fully transparent.
class PngSuiteTransparentColour : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteTransparentColour, GivesOnlyOpaqueAndClearPixels) {
    VF_REQUIRE_TESTDATA("pngsuite");
    Image image;
    ASSERT_TRUE(image.initWithImageFile(suiteFile(GetParam()).string()));
    EXPECT_TRUE(image.hasAlpha());
    std::set<int> alphas;
    for (size_t i = 3; i < image.getDataLength(); i += 4)
        alphas.insert(image.getData()[i]);
    // Set equality demands both values: an intermediate alpha fails, and so does a picture in
    // which nothing became transparent.
    EXPECT_EQ(alphas, (std::set<int>{0, 255}));
}

// The files cover 8-bit and 16-bit RGB, 4-bit grey and a palette, as each stores its transparent
// colour differently.
INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteTransparentColour,
                         testing::Values("tbrn2c08.png", "tbbn0g04.png", "tbbn2c16.png", "tbwn3p08.png"),
                         io_test::paramName);

TEST(PngSuitePixels, RgbaFileKeepsStraightAlpha) {
    VF_REQUIRE_TESTDATA("pngsuite");
    Image image;
    ASSERT_TRUE(image.initWithImageFile(suiteFile("basn6a08.png").string()));
    // Alpha runs from clear at the left to opaque at the right; colour changes down the rows.
    // A clear pixel keeps its colour, so nothing was premultiplied. (Values from the raw file data.)
    EXPECT_EQ(image.getPixel(0, 0), Color4B(255, 0, 8, 0));
    EXPECT_EQ(image.getPixel(31, 0), Color4B(255, 0, 8, 255));
    EXPECT_EQ(image.getPixel(0, 31), Color4B(0, 32, 255, 0));
    // Alpha climbs by 255 / 31 per column, and 16 * 255 / 31 is 131.6, which the file holds as
    // 131. Green stays at 255 under that half-clear alpha, as straight alpha requires.
    EXPECT_EQ(image.getPixel(16, 16), Color4B(4, 255, 0, 131));
}

// --- Files made here, for values that can be reasoned about exactly ---

// A PNG with the given raw rows (already in the file's sample layout).
std::vector<uint8_t> writePng(int width, int height, int depth, int colorType,
                              const std::vector<uint8_t>& raw) {
    // Collects the encoded bytes. The write callback must be a plain function pointer and so can
    // capture nothing; it reaches this object through libpng's io pointer instead.
    struct Sink {
        std::vector<uint8_t> bytes;
    } sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // libpng reports an error by jumping back to this point. The vectors are created before it,
    // because a jump across their construction would skip their destructors. The caller then gets
    // an empty result and the test is marked as failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test file";
        return {};
    }
    png_set_write_fn(
        png, &sink,
        [](png_structp p, png_bytep data, size_t n) {
            auto* s = static_cast<Sink*>(png_get_io_ptr(p));
            s->bytes.insert(s->bytes.end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The row length follows from the data, so raw must hold exactly height rows without padding,
    // and height must not be 0. Four 16-bit grey samples in one row give a stride of 8.
    const size_t stride = raw.size() / static_cast<size_t>(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(raw.data() + stride * size_t(y));
    // The row pointers refer to the caller's raw data, which must stay alive until the image is
    // written; libpng reads it here without changing it.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return sink.bytes;
}

TEST(PngSixteenBit, ScalesSamplesToEightBitsWithRounding) {
    // Big-endian 16-bit grey samples: 0x0000, 0x8080, 0xFFFF, 0x1234.
    const std::vector<uint8_t> grey = {0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF, 0x12, 0x34};
    const auto bytes = writePng(4, 1, 16, PNG_COLOR_TYPE_GRAY, grey);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(0, 0, 0, 255));
    // Going from 16 to 8 bits divides by 65535 / 255 = 257, and 0x8080 is 32896, exactly 128 *
    // 257.
    EXPECT_EQ(image.getPixel(1, 0), Color4B(128, 128, 128, 255));
    EXPECT_EQ(image.getPixel(2, 0), Color4B(255, 255, 255, 255));
    // 0x1234 is 4660, and 4660 / 257 is about 18.1, which gives 18 or 0x12.
    EXPECT_EQ(image.getPixel(3, 0), Color4B(0x12, 0x12, 0x12, 255));
}

TEST(PngSixteenBit, KeepsSixteenBitAlphaStraight) {
    const std::vector<uint8_t> rgba = {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x80, 0x80};
    const auto bytes = writePng(1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, rgba);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(image.hasAlpha());
    // Red stays at 255 next to an alpha of 128. Premultiplied data would show 128 there.
    EXPECT_EQ(image.getPixel(0, 0), Color4B(255, 128, 0, 128));
}

// A valid file whose header claims another size (with a matching CRC, so only our limit stops it).
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // The signature, chunk length and chunk type fill bytes 0 to 15, so width sits at 16 and
    // height at 20, both with the highest byte first. A width of 20000 is 0x4E20 and is written as
    // 00 00 4E 20.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the four type bytes and the 13 header bytes, 17 in all from offset 12,
    // and is stored right after them at 29. It must be computed after the new size is in place.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

class PngOversizeHeader : public testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

TEST_P(PngOversizeHeader, IsRejectedBeforeAllocating) {
    const auto small = writePng(1, 1, 8, PNG_COLOR_TYPE_GRAY, {0x40});
    const auto bytes = withHeaderSize(small, GetParam().first, GetParam().second);
    Image image;
    LogCapture log;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(log.singleLineWith({"Image: cannot decode"})) << testing::PrintToString(log.lines());
    // The image was empty before the call and must still be, so no pixel buffer of the claimed
    // size is left behind.
    EXPECT_EQ(image.getDataLength(), 0u);
}

// The first two cases exceed the limit on one side only. The third has both sides below 16385 but
// claims 100 million pixels, or 400 MB as RGBA, so it needs a limit on the total as well.
INSTANTIATE_TEST_SUITE_P(Limits, PngOversizeHeader,
                         testing::Values(std::make_pair(20000u, 1u), std::make_pair(1u, 16385u),
                                         std::make_pair(10000u, 10000u)));

TEST(PngTruncated, FailsUnlessOnlyTheTrailerIsMissing) {
    const auto pattern = io_test::makePattern(16, 16);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pattern.data(), 16, 16, false));
    std::vector<uint8_t> png;
    ASSERT_TRUE(source.encodePng(png, true));
    // The cuts fall inside the signature, right after it, inside the header's checksum and halfway
    // through. The last one removes the 12-byte trailer and one byte of the chunk before it.
    for (size_t cut : {size_t{4}, size_t{8}, size_t{30}, png.size() / 2, png.size() - 13}) {
        Image image;
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(png.data(), cut)) << "cut at " << cut;
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // Dropping IEND loses no pixels, so the picture still shows.
    Image image;
    // The IEND chunk has no data: 4 bytes of length, 4 of type and 4 of checksum make the 12
    // dropped here.
    EXPECT_TRUE(image.initWithImageData(png.data(), png.size() - 12));
    EXPECT_TRUE(samePixels(image, source));
}

TEST(PngRoundTrip, WithAlphaIsExact) {
    // The pattern varies alpha along with the colours, so a round trip that multiplied by alpha on
    // the way would not reproduce the bytes.
    const auto pattern = io_test::makePattern(37, 23);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pattern.data(), 37, 23, false));
    std::vector<uint8_t> png;
    ASSERT_TRUE(source.encodePng(png, true));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    EXPECT_TRUE(decoded.hasAlpha());
    EXPECT_TRUE(samePixels(decoded, source));
}

TEST(PngRoundTrip, WithoutAlphaKeepsColoursAndMakesOpaque) {
    const auto pattern = io_test::makePattern(19, 7);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pattern.data(), 19, 7, false));
    std::vector<uint8_t> png;
    // The second argument leaves alpha out of the file. The source has many partly clear pixels,
    // and their colours must be written as they are, not blended or scaled, for the difference
    // below to be 0.
    ASSERT_TRUE(source.encodePng(png, false));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    EXPECT_FALSE(decoded.hasAlpha());
    EXPECT_EQ(io_test::maxColourDifference(decoded, source), 0);
    for (size_t i = 3; i < decoded.getDataLength(); i += 4)
        ASSERT_EQ(decoded.getData()[i], 255);
}

}  // namespace
