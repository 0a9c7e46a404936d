/*
 * Checks JPEG decoding and encoding through engine::Image with three kinds of input: sample files
 * from the jpeg test data folder, bytes built in memory by calling libjpeg directly, and bytes
 * from Image's own encoder. Decoded data is read as four-byte RGBA whatever the colour layout in
 * the JPEG, with alpha expected at 255. Colours are mostly compared within a tolerance because the
 * format is lossy. A LogCapture made before a decode tells what that call logged: nothing for a
 * good sample, a single line for a truncated one.
 */
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "IoTestSupport.h"
#include "engine/io/Image.h"
#include "support/EnginePrinters.h"

namespace {

using engine::Color4B;
using engine::Image;
using io_test::LogCapture;

std::filesystem::path jpegFile(const std::string& name) {
    return io_test::testDataDir("jpeg") / name;
}

class JpegSampleFile : public testing::TestWithParam<std::string> {};

TEST_P(JpegSampleFile, DecodesOpaqueAtItsSize) {
    VF_REQUIRE_TESTDATA("jpeg");
    Image image;
    LogCapture log;
    ASSERT_TRUE(image.initWithImageFile(jpegFile(GetParam()).string()));
    EXPECT_EQ(image.getWidth(), 227);
    EXPECT_EQ(image.getHeight(), 149);
    EXPECT_FALSE(image.hasAlpha());
    // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
    for (size_t i = 3; i < image.getDataLength(); i += 4)
        ASSERT_EQ(image.getData()[i], 255);
    EXPECT_TRUE(log.lines().empty());
}

// The folder is listed while tests are being registered, before any of them runs. If it is absent,
// the placeholder name becomes the only parameter and the folder check in the test body fails.
INSTANTIATE_TEST_SUITE_P(Jpeg, JpegSampleFile,
                         testing::ValuesIn(io_test::listTestFiles(
                             "jpeg", [](const std::string& n) { return n.ends_with(".jpg"); })),
                         io_test::paramName);

// The samples hold one picture coded three ways (Huffman, arithmetic, interleaved).
TEST(JpegSamples, CodingsOfOnePictureAgree) {
    VF_REQUIRE_TESTDATA("jpeg");
    Image reference;
    ASSERT_TRUE(reference.initWithImageFile(jpegFile("testorig.jpg").string()));
    for (const char* other : {"testimgari.jpg", "testimgint.jpg"}) {
        Image image;
        ASSERT_TRUE(image.initWithImageFile(jpegFile(other).string()));
        // The mean is compared, not the maximum, so a few pixels may differ by more than one step
        // as long as the pictures agree overall.
        EXPECT_LT(io_test::meanColourDifference(reference, image), 1.0) << other;
    }
}

TEST(JpegSamples, TruncatedFileFailsWithOneLogLine) {
    VF_REQUIRE_TESTDATA("jpeg");
    const auto bytes = io_test::readFile(jpegFile("testorig.jpg"));
    // The cuts go from three bytes up to half the file. libjpeg's stock data sources only warn
    // when input ends early and pad the rest, so a decoder built on them must treat that warning
    // as an error to pass.
    for (size_t cut : {size_t{3}, size_t{200}, bytes.size() / 2}) {
        Image image;
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), cut)) << "cut at " << cut;
        EXPECT_TRUE(log.singleLineWith({"Image: cannot decode"})) << testing::PrintToString(log.lines());
    }
}

// A JPEG written directly with libjpeg, for the colour layouts our encoder never produces.
std::vector<uint8_t> writeJpeg(int width, int height, int components, J_COLOR_SPACE space, bool progressive,
                               const std::vector<uint8_t>& samples) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors. The standard handler ends the process on a fatal error, so there is no failure path
    // below.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A null buffer with size 0 makes libjpeg allocate the output itself. It writes back through
    // both pointers, so the two variables must outlive jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first. Quality and progression come
    // afterwards because this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are packed without padding: at width 16 with 4 components, row 2 starts at byte
        // 128. jpeg_write_scanlines advances next_scanline, which is what ends the loop.
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data() + size_t{cinfo.next_scanline} * size_t(width * components));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before the buffer goes. libjpeg took it from malloc, so it is
    // released with free.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

TEST(JpegLayouts, ProgressiveGreyExpandsToGreyRgb) {
    // Each row is the same ramp of column times 8, from 0 to 248 at column 31. Column 30, the last
    // one sampled below, should therefore come back near 240.
    std::vector<uint8_t> grey(32 * 16);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>((i % 32) * 8);
    const auto bytes = writeJpeg(32, 16, 1, JCS_GRAYSCALE, true, grey);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    ASSERT_EQ(image.getWidth(), 32);
    ASSERT_EQ(image.getHeight(), 16);
    for (int x = 0; x < 32; x += 5) {
        const Color4B p = image.getPixel(x, 8);
        EXPECT_TRUE(p.r == p.g && p.g == p.b) << x;
        EXPECT_NEAR(p.r, x * 8, 6) << x;
    }
}

// libjpeg writes an Adobe marker for CMYK, whose convention stores ink inverted (255 = none).
struct CmykCase {
    const char* name;
    uint8_t c, m, y, k;
    Color4B expected;
};
// gtest finds this overload by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const CmykCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegCmyk : public testing::TestWithParam<CmykCase> {};

TEST_P(JpegCmyk, ConvertsInvertedAdobeInkToRgb) {
    const CmykCase& param = GetParam();
    // Every pixel has the same ink, so compression has no edges to blur and one pixel from the
    // middle stands for the whole picture.
    std::vector<uint8_t> samples;
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), {param.c, param.m, param.y, param.k});
    const auto bytes = writeJpeg(16, 16, 4, JCS_CMYK, false, samples);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    const Color4B p = image.getPixel(8, 8);
    EXPECT_NEAR(p.r, param.expected.r, 4);
    EXPECT_NEAR(p.g, param.expected.g, 4);
    EXPECT_NEAR(p.b, param.expected.b, 4);
    EXPECT_EQ(p.a, 255);
}

// With inverted ink, each channel is ink times black over 255. HalfBlackYellow gives 255 * 128 /
// 255 = 128 for red and green, and 0 * 128 / 255 = 0 for blue.
INSTANTIATE_TEST_SUITE_P(Jpeg, JpegCmyk,
                         testing::Values(CmykCase{"NoInk", 255, 255, 255, 255, Color4B(255, 255, 255, 255)},
                                         CmykCase{"FullBlack", 255, 255, 255, 0, Color4B(0, 0, 0, 255)},
                                         CmykCase{"Cyan", 0, 255, 255, 255, Color4B(0, 255, 255, 255)},
                                         CmykCase{"HalfBlackYellow", 255, 255, 0, 128,
                                                  Color4B(128, 128, 0, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegRoundTrip, StaysCloseAndDropsAlpha) {
    const int width = 64, height = 48;
    // The source alpha runs from 64 to 255, so the fully opaque result checked below shows that
    // alpha was dropped in the round trip.
    const auto smooth = io_test::makeSmooth(width, height);
    Image source;
    ASSERT_TRUE(source.initWithRawData(smooth.data(), width, height, false));
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(source.encodeJpeg(jpeg));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(decoded.getWidth(), width);
    EXPECT_EQ(decoded.getHeight(), height);
    EXPECT_FALSE(decoded.hasAlpha());
    EXPECT_LE(io_test::maxColourDifference(decoded, source), 12);
    for (size_t i = 3; i < decoded.getDataLength(); i += 4)
        ASSERT_EQ(decoded.getData()[i], 255);
}

TEST(JpegRoundTrip, LowerQualityGivesSmallerFile) {
    // Blue wraps modulo 256 in this pattern, which makes hard edges. Such detail costs many bytes
    // at high quality, so the two sizes differ clearly.
    const auto pattern = io_test::makePattern(64, 64);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pattern.data(), 64, 64, false));
    std::vector<uint8_t> high, low;
    ASSERT_TRUE(source.encodeJpeg(high, 95));
    ASSERT_TRUE(source.encodeJpeg(low, 10));
    EXPECT_LT(low.size(), high.size());
}

}  // namespace
