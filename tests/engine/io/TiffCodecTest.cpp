/*
 * Checks how Image decodes TIFF data: libtiff encodes small pictures, Image::initWithImageData
 * reads the bytes back, and pixels, alpha flags and log lines are compared. writeTiff goes through
 * a file on disk, so a test that encodes first makes a ScratchDir to hold it. Its output serves as
 * round-trip input and also as raw material for truncated and mutated copies. The last test gets
 * its TIFF from a particle plist instead, through base64 and inflate, and needs the particles test
 * data.
 */
#include <tiffio.h>

#include "IoTestSupport.h"
#include "engine/io/Base64.h"
#include "engine/io/Image.h"
#include "engine/io/Inflate.h"
#include "engine/io/Plist.h"
#include "support/EnginePrinters.h"

namespace {

using engine::Color4B;
using engine::Image;
using io_test::LogCapture;

// A strip TIFF written by libtiff to a file, read back as bytes.
std::vector<uint8_t> writeTiff(const io_test::ScratchDir& dir, int width, int height, int samples,
                               uint16_t extraSample, uint16_t photometric,
                               const std::vector<uint8_t>& pixels) {
    // The name is fixed, so a second call with the same directory would overwrite the first file.
    // The callers here write once per ScratchDir.
    const auto path = dir.path("picture.tif");
    TIFF* tiff = TIFFOpen(path.string().c_str(), "w");
    if (!tiff) {
        // ADD_FAILURE instead of an ASSERT macro, because fatal assertions work only in functions
        // that return void. The caller receives an empty vector and the test is already marked as
        // failed.
        ADD_FAILURE() << "libtiff could not create the test file";
        return {};
    }
    // TIFFSetField is variadic, so the compiler does not convert a value to the type the tag
    // expects. The casts spell it out: 32 bits for the two dimensions, 16 bits for the other tags.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, static_cast<uint16_t>(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<uint16_t>(COMPRESSION_LZW));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, static_cast<uint16_t>(ORIENTATION_TOPLEFT));
    // EXTRASAMPLE_UNSPECIFIED stands for "no alpha sample" here and leaves the tag out. The tag is
    // an array in libtiff, hence the count of 1 and the pointer.
    if (extraSample != EXTRASAMPLE_UNSPECIFIED) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extraSample);
    // One byte per sample and interleaved samples make this the row size in bytes: 3 RGBA pixels
    // take 12, so row 1 starts at byte 12. `pixels` must hold height times this many bytes.
    const size_t stride = size_t(width) * size_t(samples);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, const_cast<uint8_t*>(pixels.data() + stride * size_t(y)),
                          static_cast<uint32_t>(y), 0);
    // Closing writes out the pending strip data and the directory, so the file is complete only
    // after this call and must not be read back earlier.
    TIFFClose(tiff);
    return io_test::readFile(path);
}

TEST(TiffDecode, RgbaWithStraightAlphaComesBackStraight) {
    io_test::ScratchDir dir;
    const std::vector<uint8_t> pixels = {
        255, 0,   0,  255, 0,  255, 0,  255, 0,  0,  255, 255,  // opaque red, green, blue
        200, 100, 50, 128, 10, 20,  30, 0,   60, 90, 120, 64,   // half, clear, quarter
    };
    const auto bytes = writeTiff(dir, 3, 2, 4, EXTRASAMPLE_UNASSALPHA, PHOTOMETRIC_RGB, pixels);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    ASSERT_EQ(image.getWidth(), 3);
    ASSERT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(image.getPixel(2, 0), Color4B(0, 0, 255, 255));
    // Only alpha is compared for the clear pixel: premultiplying by 0 wipes out its 10, 20, 30, so
    // no colour can come back.
    EXPECT_EQ(image.getPixel(1, 1).a, 0);
    // Mid alphas pass through libtiff's premultiplication; 8 bits lose a little on the way back.
    for (int x : {0, 2}) {
        const Color4B got = image.getPixel(x, 1);
        // Row 1 starts at byte 3 * 4 = 12, so x = 0 reads 200, 100, 50, 128 and x = 2 starts at
        // byte 20 with 60, 90, 120, 64.
        const uint8_t* want = &pixels[size_t(12 + x * 4)];
        EXPECT_EQ(got.a, want[3]);
        // Example of the loss: 90 at alpha 64 premultiplies to 22.6. Stored as 23 it turns back
        // into 91.6, which the tolerance of 2 still admits.
        EXPECT_NEAR(got.r, want[0], 2);
        EXPECT_NEAR(got.g, want[1], 2);
        EXPECT_NEAR(got.b, want[2], 2);
    }
}

TEST(TiffDecode, GreyWithoutAlphaIsOpaqueGrey) {
    io_test::ScratchDir dir;
    const std::vector<uint8_t> grey = {0, 64, 128, 255};
    // With MINISBLACK a sample of 0 is black, so the grey values come back unchanged, copied to
    // red, green and blue with alpha 255.
    const auto bytes = writeTiff(dir, 2, 2, 1, EXTRASAMPLE_UNSPECIFIED, PHOTOMETRIC_MINISBLACK, grey);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.getPixel(1, 0), Color4B(64, 64, 64, 255));
    EXPECT_EQ(image.getPixel(1, 1), Color4B(255, 255, 255, 255));
}

TEST(TiffDecode, DamagedFilesFailWithOneLogLine) {
    io_test::ScratchDir dir;
    const auto pattern = io_test::makePattern(8, 8);
    const auto good = writeTiff(dir, 8, 8, 4, EXTRASAMPLE_UNASSALPHA, PHOTOMETRIC_RGB, pattern);
    std::vector<std::vector<uint8_t>> damaged = {
        {'I', 'I', 42, 0},                                // header only
        {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2},  // directory far beyond the end
        {'M', 'M', 0, 42, 0, 0, 0, 8, 0xFF, 0xFF},        // absurd entry count
    };
    // A real file cut to its first third: the header is intact, but what follows is incomplete.
    damaged.emplace_back(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 3));
    for (const auto& bytes : damaged) {
        Image image;
        // A fresh capture for every input, so that the single line expected below belongs to this
        // input alone.
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size())) << bytes.size() << " bytes";
        EXPECT_TRUE(log.singleLineWith({"Image: cannot decode"})) << testing::PrintToString(log.lines());
    }
}

TEST(TiffDecode, DamagedCopiesNeverCrash) {
    io_test::ScratchDir dir;
    const auto pattern = io_test::makePattern(8, 8);
    io_test::expectSurvivesMutations(
        writeTiff(dir, 8, 8, 4, EXTRASAMPLE_UNASSALPHA, PHOTOMETRIC_RGB, pattern));
}

// The particle file that carries its texture inline: base64 of gzip of a TIFF.
TEST(TiffDecode, TextureEmbeddedInParticleFile) {
    VF_REQUIRE_TESTDATA("particles");
    engine::PlistValue root;
    ASSERT_TRUE(engine::loadPlistFile((io_test::testDataDir("particles") / "duman-2.plist").string(), root));
    const engine::PlistValue* data = root.find("textureImageData");
    ASSERT_NE(data, nullptr);
    // Particle files carry it as a base64 <string>, not as <data>.
    std::vector<uint8_t> gzip, tiff;
    // The layers come off from the outside in. Each step is asserted because the next one reads
    // its output.
    ASSERT_TRUE(engine::decodeBase64(data->asString(), gzip));
    ASSERT_TRUE(engine::inflateData(gzip.data(), gzip.size(), tiff));
    Image image;
    ASSERT_TRUE(image.initWithImageData(tiff.data(), tiff.size()));
    // The size and the unassociated alpha sample stated in the embedded TIFF's header.
    EXPECT_EQ(image.getWidth(), 193);
    EXPECT_EQ(image.getHeight(), 139);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
}

}  // namespace
