/*
 * Draws labels with the GLES2 renderer into an offscreen EGL context and judges them by the pixels
 * read back: where the ink lies, which colour it has and whether it returns after a lost context.
 * The fixture creates the context before the renderer and skips the test when no context can be
 * made. A test builds a label, draws it with drawCentred, then reduces the frame to bands of inked
 * rows with inkBands or searches the pixels directly. Positions are compared with y up, while
 * image rows count from the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/io/Image.h"
#include "engine/nodes/Label.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "render/RenderTestSupport.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// Where ink lies on the screen, in pixels with y up.
struct InkBand {
    // The limits start inverted, so the first inked pixel sets all four through min and max.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    // maxX is inclusive and a pixel is one unit wide, hence the + 1: ink from 100 to 155 has its
    // centre at 128, the middle of the screen.
    float centreX() const { return (minX + maxX + 1) * 0.5f; }
};

// Rows with ink, grouped into bands separated by empty rows (one band per line of capitals).
std::vector<InkBand> inkBands(const Image& frame, uint8_t threshold = 64) {
    std::vector<InkBand> bands;
    bool inBand = false;
    for (int row = 0; row < frame.getHeight(); ++row) {
        // Row 0 is the top of the image, so in a frame 160 high it becomes y = 159 and row 159
        // becomes y = 0.
        const int y = frame.getHeight() - 1 - row;
        bool any = false;
        for (int x = 0; x < frame.getWidth(); ++x) {
            // Pixels fainter than the threshold count as empty, which keeps weak antialiased edges
            // from widening a band.
            if (pixelAt(frame, x, row).a < threshold) continue;
            // The first inked pixel after an empty row opens a band. inBand is set at once, so the
            // remaining pixels of this row join the same band.
            if (!inBand) bands.emplace_back();
            inBand = any = true;
            InkBand& band = bands.back();
            band.minX = std::min(band.minX, x);
            band.maxX = std::max(band.maxX, x);
            band.minY = std::min(band.minY, y);
            band.maxY = std::max(band.maxY, y);
        }
        // A row without ink ends the band. A lowercase i would therefore split into dot and stem,
        // which is why texts measured by bands are in capitals.
        inBand = any;
    }
    return bands;
}

// Labels drawn on a 256x160 offscreen screen, one design unit per pixel, over transparent black.
class LabelPixelTest : public FontTest {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 160;

protected:
    void SetUp() override {
        FontTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be checked
        // here before going on.
        if (IsSkipped()) return;
        if (!m_context.create(kWidth, kHeight)) GTEST_SKIP() << m_context.lastError();
        m_renderer = Gles2Renderer::create(m_context.framebuffer());
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->setViewport(kWidth, kHeight, Rect(0, 0, kWidth, kHeight));
    }
    // This also runs after a skipped SetUp, when m_renderer is still null. The renderer is
    // released while its context exists, and the context goes last.
    void TearDown() override {
        FontTest::TearDown();
        m_renderer.reset();
        m_context.destroy();
    }

    // Draws `label` centred on the screen.
    void drawCentred(Label* label, Image& frame) {
        // A label's anchor is its middle by default, so this position centres the whole box, not
        // its lower left corner.
        label->setPosition(kWidth / 2.f, kHeight / 2.f);
        m_renderer->beginFrame(Color4F(0, 0, 0, 0));
        label->visit(m_renderer.get(), AffineTransform::identity());
        ASSERT_TRUE(m_renderer->readPixels(frame));
        m_renderer->endFrame();
    }

    EglOffscreenContext m_context;
    std::unique_ptr<Gles2Renderer> m_renderer;
};

class LabelCentred : public LabelPixelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LabelCentred, EachLineIsCentredInTheBox) {
    // A width of 200 wraps the text and the height of 0 leaves the box as tall as its lines.
    // Centred on the screen, the box spans x 28 to 228.
    Label* label = Label::create(GetParam(), m_sans, 20, Size(200, 0), TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    Image frame;
    drawCentred(label, frame);
    const std::vector<InkBand> bands = inkBands(frame);
    ASSERT_EQ(bands.size(), label->getLineCount());
    // With a single line, centring the lines and centring the block would look the same.
    ASSERT_GE(bands.size(), 2u);
    for (const InkBand& band : bands) {
        EXPECT_NEAR(band.centreX(), kWidth / 2.f, 2.f) << "line from x " << band.minX << " to " << band.maxX;
        EXPECT_GE(band.minX, kWidth / 2 - 100);
        EXPECT_LE(band.maxX, kWidth / 2 + 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LabelCentred,
                         ::testing::Values("A WIDE FIRST LINE\nI", "HOME NEXT RESET AND PHOTO BUTTONS",
                                           "TWO\nWRAPPED LINES AND MORE WORDS HERE"));

struct VerticalCase {
    const char* name;
    TextVAlignment v;
};
void PrintTo(const VerticalCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelVertical : public LabelPixelTest, public ::testing::WithParamInterface<VerticalCase> {};

// A one-line label in a box 120 high: the ink hangs from the top, or sits on the bottom.
TEST_P(LabelVertical, PutsTheInkAtThatEdgeOfTheBox) {
    const Size box(200, 120);
    Label* label = Label::create("TOP", m_sans, 24, box, TextHAlignment::Left, GetParam().v);
    ASSERT_NE(label, nullptr);
    Image frame;
    drawCentred(label, frame);
    const std::vector<InkBand> bands = inkBands(frame);
    ASSERT_EQ(bands.size(), 1u);
    // With the centre at 80 and a height of 120, the box reaches from y 20 to y 140.
    const float boxTop = kHeight / 2.f + box.height / 2;
    const float boxBottom = kHeight / 2.f - box.height / 2;
    const float lineHeight = label->getLineHeight();
    if (GetParam().v == TextVAlignment::Top) {
        EXPECT_LT(bands[0].maxY, boxTop);
        // Half a line of slack allows for the space between the ink and the line's edge. Text left
        // in the middle of the box would lie around y 80 and fail.
        EXPECT_GT(bands[0].maxY, boxTop - lineHeight * 0.5f);
    } else {
        EXPECT_GE(bands[0].minY, boxBottom);
        EXPECT_LT(bands[0].minY, boxBottom + lineHeight * 0.5f);
    }
    EXPECT_NEAR(bands[0].minX, kWidth / 2.f - box.width / 2, 3.f);  // left-aligned
}

INSTANTIATE_TEST_SUITE_P(Edges, LabelVertical,
                         ::testing::Values(VerticalCase{"Top", TextVAlignment::Top},
                                           VerticalCase{"Bottom", TextVAlignment::Bottom}),
                         [](const ::testing::TestParamInfo<VerticalCase>& info) {
                             // Names the cases after their table entry; without this function
                             // googletest would number them.
                             return std::string(info.param.name);
                         });

struct TintCase {
    const char* name;
    Color3B color;
    uint8_t opacity;
    Color4B expected;  // premultiplied, where the glyph is fully covered
};
void PrintTo(const TintCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelTint : public LabelPixelTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(LabelTint, ColoursTheGlyphs) {
    const TintCase& c = GetParam();
    Label* label = Label::create("H", m_sans, 48);
    ASSERT_NE(label, nullptr);
    label->setColor(c.color);
    label->setOpacity(c.opacity);
    Image frame;
    drawCentred(label, frame);
    // The densest pixel lies inside a stem of the H.
    Color4B densest(0, 0, 0, 0);
    // The strict comparison keeps the first of several equally dense pixels. Edge pixels of the
    // glyph are only partly covered and would show a weaker colour.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixelAt(frame, x, y).a > densest.a) densest = pixelAt(frame, x, y);
    EXPECT_TRUE(closeTo(densest, c.expected, 3))
        << describe(densest) << " instead of " << describe(c.expected);
}

// Expected colours are scaled by the opacity: for the half opaque case 255 * 128 / 255 = 128 and
// 218 * 128 / 255 = 109.4, stored as 109.
INSTANTIATE_TEST_SUITE_P(
    Colours, LabelTint,
    ::testing::Values(TintCase{"White", Color3B(255, 255, 255), 255, Color4B(255, 255, 255, 255)},
                      TintCase{"DialogText", Color3B(204, 76, 25), 255, Color4B(204, 76, 25, 255)},
                      TintCase{"ButtonCaptionHalfOpaque", Color3B(255, 255, 218), 128,
                               Color4B(128, 128, 109, 128)}),
    [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

TEST_F(LabelPixelTest, ALabelOfSeveralLinesIsOneDrawCall) {
    Label* label = Label::create("Three lines\nof text\nin one call", m_sans, 18);
    ASSERT_NE(label, nullptr);
    Image frame;
    drawCentred(label, frame);
    EXPECT_EQ(m_renderer->stats().drawCalls, 1u);
    // A threshold of 1 accepts even the faintest ink. It rules out a single draw call that paints
    // nothing.
    EXPECT_EQ(inkBands(frame, 1).empty(), false);
}

// The atlas pixels come back from the kept image once the context is re-created.
TEST_F(LabelPixelTest, RedrawsAfterTheContextIsLost) {
    Label* label = Label::create("LOST", m_sans, 30);
    ASSERT_NE(label, nullptr);
    Image before;
    drawCentred(label, before);
    const std::vector<InkBand> bandsBefore = inkBands(before);
    ASSERT_EQ(bandsBefore.size(), 1u);

    // Only the context is replaced; renderer and label live on. The renderer first gets the new
    // framebuffer, then reloads its resources, and the viewport is set again as in SetUp.
    m_context.destroy();
    ASSERT_TRUE(m_context.create(kWidth, kHeight));
    m_renderer->setScreenFramebuffer(m_context.framebuffer());
    m_renderer->reloadAfterContextLoss();
    m_renderer->setViewport(kWidth, kHeight, Rect(0, 0, kWidth, kHeight));
    Image after;
    drawCentred(label, after);
    const std::vector<InkBand> bandsAfter = inkBands(after);
    ASSERT_EQ(bandsAfter.size(), 1u);
    // No tolerance is needed: the same label is drawn at the same place, so its edges must fall on
    // the same pixels.
    EXPECT_EQ(bandsAfter[0].minX, bandsBefore[0].minX);
    EXPECT_EQ(bandsAfter[0].maxX, bandsBefore[0].maxX);
    EXPECT_EQ(bandsAfter[0].maxY, bandsBefore[0].maxY);
}

}  // namespace
}  // namespace engine::test
