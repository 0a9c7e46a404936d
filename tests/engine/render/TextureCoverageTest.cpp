/*
 * Checks how an image's alpha is condensed into horizontal bands, each with a content span around
 * the texels that show and an opaque span of fully solid ones. The parameterised test builds an
 * image from an alpha function, measures it, and then asks the same function about every texel, so
 * the result is checked against its source. The remaining tests cover coverage that was not
 * measured and how a texture drops coverage that does not match its size.
 */
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"

namespace engine::test {
namespace {

using Span = TextureCoverage::Span;

struct CoverageCase {
    const char* name;
    int width;
    int height;
    std::function<uint8_t(int, int)> alpha;  // x, row from the top
    // Must equal the number of entries in `content`, because the test indexes that list by band.
    int bands;
    std::vector<Span> content;  // per band
    long minOpaqueTexels;       // the opaque spans together hold at least this many
};
void PrintTo(const CoverageCase& c, std::ostream* os) {
    *os << c.name;
}

bool inside(const Span& s, int x, int y) {
    // The far edges are exclusive: {0, 0, 16, 8} holds columns 0 to 15 and rows 0 to 7, and its
    // area is simply the product of the differences.
    return x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
}

class TextureCoverageCases : public testing::TestWithParam<CoverageCase> {};

// Whatever the shape, every texel that shows lies in a band and every texel of an opaque span is opaque.
TEST_P(TextureCoverageCases, BandsHoldEveryTexelThatShowsAndOpaqueSpansOnlyOpaqueOnes) {
    const CoverageCase& c = GetParam();
    Image image;
    fillImage(image, c.width, c.height, false,
              [&](int x, int y) { return Color4B(90, 20, 200, c.alpha(x, y)); });
    const TextureCoverage coverage = TextureCoverage::measure(image);
    // A fully transparent image counts as measured too, with zero bands; that differs from
    // coverage that is unknown.
    ASSERT_TRUE(coverage.isMeasured());
    // An assertion rather than an expectation, since the loop below would read past the end of
    // `content` if there were more bands than listed.
    ASSERT_EQ(coverage.bandCount, c.bands);
    long opaque = 0;
    for (int b = 0; b < coverage.bandCount; ++b) {
        const TextureCoverage::Band& band = coverage.bands[static_cast<size_t>(b)];
        const Span& want = c.content[static_cast<size_t>(b)];
        EXPECT_EQ(band.content.x0, want.x0) << "band " << b;
        EXPECT_EQ(band.content.y0, want.y0) << "band " << b;
        EXPECT_EQ(band.content.x1, want.x1) << "band " << b;
        EXPECT_EQ(band.content.y1, want.y1) << "band " << b;
        if (!band.opaque.isEmpty()) {
            EXPECT_TRUE(inside(band.content, band.opaque.x0, band.opaque.y0));
            opaque += static_cast<long>(band.opaque.x1 - band.opaque.x0) * (band.opaque.y1 - band.opaque.y0);
        }
    }
    // A lower bound leaves `measure` free in which rectangle it picks. SoftDisc is solid within a
    // radius of 28, where a square of about 39 a side would fit, and the case asks for 36 * 36.
    EXPECT_GE(opaque, c.minOpaqueTexels);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const uint8_t a = c.alpha(x, y);
            bool inBand = false;
            for (int b = 0; b < coverage.bandCount; ++b) {
                const TextureCoverage::Band& band = coverage.bands[static_cast<size_t>(b)];
                inBand = inBand || inside(band.content, x, y);
                if (inside(band.opaque, x, y)) {
                    ASSERT_EQ(a, 255) << "opaque span holds (" << x << "," << y << ")";
                }
            }
            // Only one direction is required: transparent texels may lie inside a band, but even
            // an alpha of 1 must not lie outside.
            if (a != 0) {
                ASSERT_TRUE(inBand) << "(" << x << "," << y << ") shows outside every band";
            }
        }
    }
}

// Distance is taken from the texel's centre, and the outer two texels are half-transparent. With
// centre 32 and radius 30, column 2 on the middle row is about 29.5 away and gives 100, while
// column 1 is 30.5 away and gives 0; hence the content span from 2 to 62.
uint8_t disc(int x, int y, float cx, float cy, float r) {
    const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
    if (d > r) return 0;
    return d > r - 2.f ? 100 : 255;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TextureCoverageCases,
    testing::Values(
        CoverageCase{"FullyTransparent", 8, 8, [](int, int) { return uint8_t{0}; }, 0, {}, 0},
        CoverageCase{"FullyOpaque", 16, 8, [](int, int) { return uint8_t{255}; }, 1, {{0, 0, 16, 8}}, 16 * 8},
        CoverageCase{"FaintAllOver", 16, 8, [](int, int) { return uint8_t{1}; }, 1, {{0, 0, 16, 8}}, 0},
        CoverageCase{"BlockWithTransparentMargins",
                     40,
                     30,
                     [](int x, int y) { return uint8_t(x >= 5 && x < 25 && y >= 10 && y < 28 ? 255 : 0); },
                     1,
                     {{5, 10, 25, 28}},
                     20 * 18},
        // A roof and a ground with the sky between them, the ground's lower part solid.
        CoverageCase{"TwoBandsAcrossATallGap",
                     64,
                     100,
                     [](int x, int y) {
                         // Columns 0 and 63 are both multiples of 7 and so transparent, which
                         // narrows the upper band to columns 1 to 62.
                         if (y < 6) return uint8_t(x % 7 == 0 ? 0 : 255);
                         // These rows show but are not solid: they pull the lower band up to row
                         // 60, while its opaque span can only begin at row 70, giving 64 * 30.
                         if (y >= 60 && y < 70) return uint8_t(x % 3 == 0 ? 128 : 0);
                         return uint8_t(y >= 70 ? 255 : 0);
                     },
                     2,
                     {{1, 0, 63, 6}, {0, 60, 64, 100}},
                     64 * 30},
        CoverageCase{"AShortGapKeepsOneBand",
                     32,
                     60,
                     [](int, int y) {
                         // The gap is one row shorter than the minimum, so both blocks stay in one
                         // band. An opaque span cannot cross the gap, which is why the case counts
                         // only the block below it.
                         return uint8_t(y < 10 || y >= 10 + TextureCoverage::kMinGapRows - 1 ? 255 : 0);
                     },
                     1,
                     {{0, 0, 32, 60}},
                     32 * (60 - 10 - TextureCoverage::kMinGapRows + 1)},
        // The opaque span of a soft disc is a rectangle well inside it.
        CoverageCase{"SoftDisc",
                     64,
                     64,
                     [](int x, int y) { return disc(x, y, 32.f, 32.f, 30.f); },
                     1,
                     {{2, 2, 62, 62}},
                     36 * 36}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextureCoverageTest, UnmeasuredAndSolidCoverage) {
    const TextureCoverage unknown = TextureCoverage::unknown(4, 4);
    EXPECT_FALSE(unknown.isMeasured());
    // Unknown coverage also answers no here, so a false result alone does not prove the picture
    // solid; `isMeasured` tells the two apart.
    EXPECT_FALSE(unknown.hasTransparentPart());
    const TextureCoverage solid = TextureCoverage::solid(4, 4);
    EXPECT_FALSE(solid.hasTransparentPart());
    EXPECT_EQ(solid.bands[0].opaque.x1, 4);
    Image image;
    fillImage(image, 4, 4, false, [](int x, int) { return Color4B(0, 0, 0, x == 0 ? 0 : 255); });
    EXPECT_TRUE(TextureCoverage::measure(image).hasTransparentPart());
}

// A texture's coverage goes with its size: pixels of another size leave it unmeasured until measured again.
TEST(TextureCoverageTest, ATextureForgetsItsCoverageWhenItsSizeChanges) {
    Texture2D* texture = Texture2D::createDetached(4, 4, true);
    Image image;
    fillImage(image, 4, 4, false, [](int x, int) { return Color4B(0, 0, 0, x < 2 ? 0 : 255); });
    texture->setCoverage(TextureCoverage::measure(image));
    EXPECT_TRUE(texture->hasTransparentPart());
    // Setting the size it already has is not a change and must not cost the measurement.
    texture->setSize(4, 4);
    EXPECT_TRUE(texture->getCoverage().isMeasured());
    texture->setSize(8, 4);
    EXPECT_FALSE(texture->getCoverage().isMeasured());
    EXPECT_FALSE(texture->hasTransparentPart());
    // Coverage measured for another size is not taken.
    texture->setCoverage(TextureCoverage::measure(image));
    // The image is 4x4 and the texture now 8x4, so the spans would describe the wrong texels.
    EXPECT_FALSE(texture->getCoverage().isMeasured());
    texture->release();
}

}  // namespace
}  // namespace engine::test
