/*
 * Exercises Image from raw pixels through premultiplying, copying, saving and decoding. Pixels are
 * four bytes each, in the order red, green, blue, alpha. The file tests make a small picture, save
 * or encode it, load it into a second Image and compare the two. Refused input must keep the old
 * picture, and failures are checked through captured log lines.
 */
#include "engine/io/Image.h"

#include "IoTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

using engine::Color4B;
using engine::Image;
using io_test::LogCapture;

// The caller owns the returned image and has to release it. EXPECT is used because gtest's ASSERT
// macros need a function that returns void.
Image* makeImage(const std::vector<uint8_t>& pixels, int width, int height, bool premultiplied = false) {
    auto* image = new Image();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), width, height, premultiplied));
    return image;
}

TEST(ImageRawData, CopiesThePixels) {
    std::vector<uint8_t> pixels = io_test::makePattern(3, 2);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 3, 2, true));
    // Changes the source after the call; the image still has to read 0 there, so it cannot be
    // pointing at the caller's buffer.
    pixels[0] = 7;
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    // 3 x 2 pixels of 4 bytes make 24.
    EXPECT_EQ(image.getDataLength(), 24u);
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0).r, 0);
    // Pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20, so rows are stored top down without gaps.
    EXPECT_EQ(image.getPixel(2, 1), Color4B(pixels[20], pixels[21], pixels[22], pixels[23]));
}

struct BadRawCase {
    const char* name;
    bool withData;
    int width, height;
};
void PrintTo(const BadRawCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageBadRawData : public testing::TestWithParam<BadRawCase> {};

// A good 1 x 1 picture goes in first, so the test can show that a refused call neither clears nor
// changes it.
TEST_P(ImageBadRawData, IsRefusedAndKeepsThePicture) {
    const uint8_t before[4] = {9, 8, 7, 6};
    Image image;
    ASSERT_TRUE(image.initWithRawData(before, 1, 1, false));
    // Far smaller than the two oversized rows claim, so the size has to be refused before a pixel
    // is read.
    const std::vector<uint8_t> spare(64, 0);
    LogCapture log;
    EXPECT_FALSE(image.initWithRawData(GetParam().withData ? spare.data() : nullptr, GetParam().width,
                                       GetParam().height, false));
    EXPECT_TRUE(log.singleLineWith({"Image: cannot take raw pixels"})) << testing::PrintToString(log.lines());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(9, 8, 7, 6));
}

// The last row is about the product: 10000 x 10000 is 100,000,000 pixels, while its sides are
// shorter than the 16385 of the row before.
INSTANTIATE_TEST_SUITE_P(Image, ImageBadRawData,
                         testing::Values(BadRawCase{"Null", false, 1, 1}, BadRawCase{"ZeroWidth", true, 0, 4},
                                         BadRawCase{"NegativeHeight", true, 4, -1},
                                         BadRawCase{"SideOverLimit", true, 16385, 1},
                                         BadRawCase{"AreaOverLimit", true, 10000, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PremultiplyCase {
    Color4B straight;
    Color4B premultiplied;
};
void PrintTo(const PremultiplyCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.straight) << " -> " << testing::PrintToString(c.premultiplied);
}

class ImagePremultiply : public testing::TestWithParam<PremultiplyCase> {};

TEST_P(ImagePremultiply, ScalesColourByAlphaOnce) {
    const Color4B s = GetParam().straight;
    const std::vector<uint8_t> pixel = {s.r, s.g, s.b, s.a};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixel.data(), 1, 1, false));
    image.premultiplyAlpha();
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0), GetParam().premultiplied);
    // The flag set by the first call has to stop this one; scaling again would take the 40 of the
    // last row down to 8.
    image.premultiplyAlpha();
    EXPECT_EQ(image.getPixel(0, 0), GetParam().premultiplied) << "a second call changes nothing";
}

// Each colour becomes colour * alpha / 255, rounded, and alpha stays. With alpha 51, a fifth of
// 255, the colours 200, 100 and 51 become 40, 20 and 10 (from 10.2). Alpha 0 clears the colour
// altogether.
INSTANTIATE_TEST_SUITE_P(Image, ImagePremultiply,
                         testing::Values(PremultiplyCase{{200, 100, 50, 255}, {200, 100, 50, 255}},
                                         PremultiplyCase{{200, 100, 50, 0}, {0, 0, 0, 0}},
                                         PremultiplyCase{{255, 255, 255, 128}, {128, 128, 128, 128}},
                                         PremultiplyCase{{200, 100, 51, 51}, {40, 20, 10, 51}}));

TEST(ImagePixels, OutsideReadsAsTransparentBlack) {
    const auto pattern = io_test::makePattern(2, 2);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pattern.data(), 2, 2, false));
    // One step past each edge; in a 2 x 2 picture, 2 is the first invalid index. An image that was
    // never filled has no valid pixel at all.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{2, 0}, std::pair{0, 2}})
        EXPECT_EQ(image.getPixel(x, y), Color4B(0, 0, 0, 0)) << x << "," << y;
    Image empty;
    EXPECT_EQ(empty.getPixel(0, 0), Color4B(0, 0, 0, 0));
}

TEST(ImageCopy, IsIndependentAndOwnedByTheCaller) {
    const auto pattern = io_test::makePattern(4, 3);
    Image* original = makeImage(pattern, 4, 3, true);
    Image* copy = original->copy();
    // A single reference, held by the caller, so the copy needs its own release besides that of
    // the original.
    EXPECT_EQ(copy->getReferenceCount(), 1u);
    EXPECT_EQ(copy->getWidth(), 4);
    EXPECT_TRUE(copy->isPremultipliedAlpha());
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), copy->getData()));
    // Writing to the copy must not show in the original, which rules out shared pixels.
    copy->getMutableData()[0] = 99;
    EXPECT_EQ(original->getData()[0], pattern[0]);
    original->release();
    copy->release();
}

// --- Files ---

struct SaveCase {
    const char* file;
    bool isToRGB;
    bool expectAlpha;
    // Largest colour difference allowed after the round trip: 0 for lossless PNG, 12 for lossy
    // JPEG.
    int tolerance;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.file << (c.isToRGB ? " as RGB" : "");
}

class ImageSave : public testing::TestWithParam<SaveCase> {};

TEST_P(ImageSave, WritesAFileThatDecodesBack) {
    io_test::ScratchDir dir;
    const auto smooth = io_test::makeSmooth(24, 16);
    Image image;
    ASSERT_TRUE(image.initWithRawData(smooth.data(), 24, 16, false));
    const auto path = dir.path(GetParam().file);
    ASSERT_TRUE(image.saveToFile(path.string(), GetParam().isToRGB));
    // A successful save must not leave a ".part" file beside the result.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path.string()));
    EXPECT_EQ(back.hasAlpha(), GetParam().expectAlpha);
    EXPECT_LE(io_test::maxColourDifference(back, image), GetParam().tolerance);
    if (GetParam().expectAlpha) {
        EXPECT_EQ(back.getPixel(5, 7).a, image.getPixel(5, 7).a);
    }
}

// Upper-case names show that the extension is matched without regard to case. The e.jpeg row asks
// to keep alpha, but JPEG cannot store it, so the picture comes back opaque.
INSTANTIATE_TEST_SUITE_P(Image, ImageSave,
                         testing::Values(SaveCase{"a.png", false, true, 0}, SaveCase{"b.png", true, false, 0},
                                         SaveCase{"C.PNG", false, true, 0},
                                         SaveCase{"d.jpg", true, false, 12},
                                         SaveCase{"e.jpeg", false, false, 12},
                                         SaveCase{"F.JPG", true, false, 12}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so a file name with its dot cannot be used as it is.
                             return io_test::paramName({info.param.file, info.index});
                         });

TEST(ImageSave, PremultipliedPixelsAreWrittenStraight) {
    io_test::ScratchDir dir;
    const std::vector<uint8_t> premultiplied = {100, 50, 25, 128, 255, 0, 0, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(premultiplied.data(), 2, 1, true));
    const auto png = dir.path("p.png");
    ASSERT_TRUE(image.saveToFile(png.string(), false));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(png.string()));
    EXPECT_FALSE(back.isPremultipliedAlpha());
    const Color4B p = back.getPixel(0, 0);
    EXPECT_EQ(p.a, 128);
    // Dividing by alpha undoes the scaling: 100 * 255 / 128 is 199.2, and 50 and 25 give 99.6 and
    // 49.8. The margin of 1 leaves room for rounding.
    EXPECT_NEAR(p.r, 199, 1);
    EXPECT_NEAR(p.g, 100, 1);
    EXPECT_NEAR(p.b, 50, 1);
    EXPECT_EQ(image.getPixel(0, 0), Color4B(100, 50, 25, 128)) << "the image itself is unchanged";

    const auto jpg = dir.path("p.jpg");
    ASSERT_TRUE(image.saveToFile(jpg.string()));
    // Reuses the image that holds the PNG; a second load replaces the earlier picture.
    ASSERT_TRUE(back.initWithImageFile(jpg.string()));
    // Red should be near 199, or near 100 if the stored value were written as it is. The bound of
    // 170 separates the two and still allows for JPEG loss.
    EXPECT_GT(back.getPixel(0, 0).r, 170) << "colour un-premultiplied before alpha was dropped";
}

TEST(ImageSave, FailuresAreLoggedAndLeaveNoFile) {
    io_test::ScratchDir dir;
    const auto pattern = io_test::makePattern(4, 4);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pattern.data(), 4, 4, false));
    Image empty;
    // Covers an unknown extension, no extension, a folder that does not exist and an image without
    // pixels.
    const std::vector<std::pair<const Image*, std::filesystem::path>> cases = {
        {&image, dir.path("picture.bmp")},
        {&image, dir.path("no-extension")},
        {&image, dir.path("missing-folder") / "picture.png"},
        {&empty, dir.path("empty.png")},
    };
    for (const auto& [source, path] : cases) {
        // A new capture for each case, so that one line per failure can be checked.
        LogCapture log;
        EXPECT_FALSE(source->saveToFile(path.string())) << path;
        EXPECT_TRUE(log.singleLineWith({"Image: cannot save", path.filename().string()}))
            << testing::PrintToString(log.lines());
    }
    // Covers half-written files as well as the missing folder, which a save must not create.
    EXPECT_TRUE(std::filesystem::is_empty(dir.root()));
}

TEST(ImageFile, DecodesByContentNotExtension) {
    io_test::ScratchDir dir;
    const auto pattern = io_test::makePattern(5, 5);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pattern.data(), 5, 5, false));
    std::vector<uint8_t> png;
    ASSERT_TRUE(image.encodePng(png, true));
    // The bytes are PNG and the name says JPEG. Coming back with alpha and exact pixels proves
    // that the bytes decided the format.
    const auto misnamed = dir.path("really-a-png.jpg");
    io_test::writeFile(misnamed, png);
    Image back;
    ASSERT_TRUE(back.initWithImageFile(misnamed.string()));
    EXPECT_TRUE(back.hasAlpha());
    EXPECT_EQ(back.getPixel(4, 4), image.getPixel(4, 4));
}

TEST(ImageFile, MissingOrUnknownFilesFailWithOneLogLine) {
    io_test::ScratchDir dir;
    const auto text = dir.path("notes.png");
    io_test::writeFile(text, {'h', 'e', 'l', 'l', 'o'});
    const auto empty = dir.path("empty.png");
    io_test::writeFile(empty, {});
    // A folder and an empty path fail like an absent file. A file of zero bytes can be read, so it
    // gets a reason of its own, as does text under a .png name.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {dir.path("absent.png").string(), "cannot read"},
        {dir.root().string(), "cannot read"},
        {"", "cannot read"},
        {text.string(), "unknown format"},
        {empty.string(), "no data"},
    };
    for (const auto& [path, reason] : cases) {
        Image image;
        LogCapture log;
        EXPECT_FALSE(image.initWithImageFile(path)) << path;
        EXPECT_TRUE(log.singleLineWith({"Image:", reason, path})) << testing::PrintToString(log.lines());
    }
    Image image;
    LogCapture log;
    // A null pointer is refused despite the length of 10, again with one log line.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_EQ(log.lines().size(), 1u);
}

class ImageMutatedBytes : public testing::TestWithParam<std::string> {};

// Starts from a valid file, so the damaged versions get past the first signature check more often
// than random bytes would.
TEST_P(ImageMutatedBytes, NeverCrash) {
    const auto pattern = io_test::makePattern(16, 16);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pattern.data(), 16, 16, false));
    std::vector<uint8_t> bytes;
    if (GetParam() == "png")
        ASSERT_TRUE(source.encodePng(bytes, true));
    else
        ASSERT_TRUE(source.encodeJpeg(bytes));
    io_test::expectSurvivesMutations(bytes);
}

INSTANTIATE_TEST_SUITE_P(Image, ImageMutatedBytes, testing::Values("png", "jpeg"));

}  // namespace
