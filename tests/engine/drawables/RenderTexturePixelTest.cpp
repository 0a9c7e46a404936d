/*
 * Draws into 64 x 64 render textures through the GL renderer and checks the pixels that come back,
 * read from the screen, from an image copied out or from a saved file loaded again. A typical test
 * makes a texture, clears it, draws solid rectangles between begin and end, shows it with
 * drawScreen and probes the result. Strokes and probes count y from the bottom, while pixelAt and
 * getPixel count rows from the top. The saving tests run over a table of names and formats, and
 * the come-back test posts the background and foreground notifications itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GlDrawablesFixture.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// Render textures as large as the 64 x 64 screen, shown at its centre.
class RenderTexturePixelTest : public GlDrawablesTest {
protected:
    RenderTexture* makeTexture() {
        RenderTexture* texture = RenderTexture::create(64, 64);
        EXPECT_NE(texture, nullptr);
        // Centring a screen-sized texture on the screen makes texture pixel (x, y) show at screen
        // pixel (x, y), so probes can use the coordinates of the strokes.
        texture->setPosition(32, 32);
        return texture;
    }

    // Draws a filled rectangle into `texture` with the given blend.
    void stroke(RenderTexture* texture, const Rect& rect, Color4B color,
                BlendFunc blend = BlendFunc::alphaPremultiplied()) {
        // The layer never joins a node tree, so its position is taken directly in the texture's
        // own units.
        LayerColor* layer = LayerColor::create(color, rect.size.width, rect.size.height);
        layer->setPosition(rect.origin);
        layer->setBlendFunc(blend);
        texture->begin();
        layer->visit(m_renderer.get(), AffineTransform::identity());
        texture->end();
    }
};

TEST_F(RenderTexturePixelTest, ShowsWhatWasDrawnUpright) {
    RenderTexture* texture = makeTexture();
    texture->clear(0, 0, 1, 1);
    // Covers y 48..64, the top quarter. Shown upside down, the red would fall on y 0..16 and the
    // probe at y 56 would find blue.
    stroke(texture, Rect(0, 48, 64, 16), kRed);
    Image screen;
    drawScreen(texture, screen);
    expectProbes(screen, {{10, 56, kRed}, {10, 20, kBlue}});
}

TEST_F(RenderTexturePixelTest, DrawnIntoAnotherKeepsBothStrokes) {
    RenderTexture* first = makeTexture();
    RenderTexture* second = makeTexture();
    first->clear(0, 0, 0, 0);
    second->clear(0, 0, 0, 0);
    stroke(first, Rect(4, 4, 16, 16), kRed);
    stroke(second, Rect(40, 40, 16, 16), kBlue);
    second->begin();
    // Visiting the sprite instead of the node leaves out the node's position, and the picture
    // still lands pixel for pixel on the second texture. The blue stroke lies under a transparent
    // part of this copy, so it survives only if the copy is blended and does not replace.
    first->getSprite()->visit(m_renderer.get(), AffineTransform::identity());
    second->end();
    Image screen;
    drawScreen(second, screen);
    expectProbes(screen, {{12, 12, kRed}, {48, 48, kBlue}, {30, 30, kClear}, {48, 12, kClear}});
}

// Shown turned and enlarged over a blue ground, a texture with one small stroke keeps the stroke whole
// and the ground round it untouched, and a fresh or cleared one leaves the ground as it was.
TEST_F(RenderTexturePixelTest, ASmallStrokeShowsWholeWhereverTheTextureIsTurned) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(kBlue, 64, 64));
    RenderTexture* texture = makeTexture();
    texture->setRotation(90.f);
    texture->setScale(2.f);
    texture->clear(0, 0, 0, 0);
    // Texture pixels 28..36 by 28..36 land on the screen's 24..40 square, turned about the centre.
    stroke(texture, Rect(28, 28, 8, 8), kRed);
    // Neither cleared nor drawn into, and added last so that it lies over everything. Anything it
    // showed would spoil the probes below it.
    RenderTexture* blank = makeTexture();
    root->addChild(texture);
    root->addChild(blank);
    Image screen;
    drawScreen(root, screen);
    // The first four probes sit just inside the corners of the 24..40 square, and x 21 and 43 lie
    // three pixels outside it. At twice the size the texture spans -32..96, so every blue probe is
    // also under its transparent part.
    expectProbes(screen, {{25, 25, kRed},
                          {38, 38, kRed},
                          {25, 38, kRed},
                          {38, 25, kRed},
                          {32, 32, kRed},
                          {21, 32, kBlue},
                          {43, 32, kBlue},
                          {5, 5, kBlue},
                          {60, 60, kBlue}});
}

TEST_F(RenderTexturePixelTest, ZeroZeroBlendErasesARectangle) {
    RenderTexture* texture = makeTexture();
    texture->clear(1, 0, 0, 1);
    // Both factors are zero, so the result is transparent black whatever the source colour; the
    // white never shows. The hole spans 10..30, which makes x 30 the first pixel still red.
    stroke(texture, Rect(10, 10, 20, 20), kWhite, BlendFunc{BlendFunc::kZero, BlendFunc::kZero});
    Image screen;
    drawScreen(texture, screen);
    expectProbes(screen, {{11, 11, kClear}, {28, 28, kClear}, {9, 20, kRed}, {30, 20, kRed}, {50, 50, kRed}});
}

TEST_F(RenderTexturePixelTest, NewImageCopiesThePixelsRowsFromTheTop) {
    RenderTexture* texture = makeTexture();
    texture->clear(0, 0, 0, 0);
    stroke(texture, Rect(0, 56, 64, 8), kGreen);
    Image* copy = texture->newImage();
    ASSERT_NE(copy, nullptr);
    // The caller holds the only reference and has to release the image, as the last line of the
    // test does.
    EXPECT_EQ(copy->getReferenceCount(), 1u);
    // Painting the texture white after the copy proves that the image holds its own pixels.
    texture->clear(1, 1, 1, 1);
    EXPECT_EQ(copy->getWidth(), 64);
    EXPECT_EQ(copy->getHeight(), 64);
    // The stroke at y 56..64 becomes rows 0..8 counted from the top, so row 2 is green and row 40
    // is transparent.
    EXPECT_TRUE(closeTo(pixelAt(*copy, 5, 2), kGreen)) << describe(pixelAt(*copy, 5, 2));
    EXPECT_TRUE(closeTo(pixelAt(*copy, 5, 40), kClear)) << describe(pixelAt(*copy, 5, 40));
    copy->release();
}

struct SaveCase {
    const char* name;
    bool isJpeg;
    // Differs from the name when the format's extension has to be appended: "photo" saved as JPEG
    // becomes "photo.jpg".
    const char* savedAs;
    Color4B ground;  // what the transparent part reads back as
    // Per-channel slack: JPEG is lossy and needs more of it than PNG.
    int tolerance;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderTextureSaveTest : public RenderTexturePixelTest,
                              public ::testing::WithParamInterface<SaveCase> {};

TEST_P(RenderTextureSaveTest, SavesUnderTheWritableFolderAndReloads) {
    RenderTexture* texture = makeTexture();
    texture->clear(0, 0, 0, 0);
    stroke(texture, Rect(0, 32, 64, 32), Color4B(40, 120, 200, 255));
    ASSERT_TRUE(texture->saveToFile(GetParam().name, GetParam().isJpeg));
    const std::filesystem::path saved = m_stage.root() / "writable" / GetParam().savedAs;
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    Image reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(saved.string()));
    ASSERT_EQ(reloaded.getWidth(), 64);
    ASSERT_EQ(reloaded.getHeight(), 64);
    const int tolerance = GetParam().tolerance;
    // The stroke fills y 32..64, which is rows 0..32 of the file, so row 10 is inside it and row
    // 50 is in the part left transparent. JPEG has no alpha, hence the black ground expected
    // there.
    EXPECT_TRUE(closeTo(reloaded.getPixel(20, 10), Color4B(40, 120, 200, 255), tolerance))
        << describe(reloaded.getPixel(20, 10));
    EXPECT_TRUE(closeTo(reloaded.getPixel(20, 50), GetParam().ground, tolerance))
        << describe(reloaded.getPixel(20, 50));
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderTextureSaveTest,
                         ::testing::Values(SaveCase{"photo.jpg", true, "photo.jpg", kBlack, 8},
                                           SaveCase{"photo", true, "photo.jpg", kBlack, 8},
                                           SaveCase{"page.png", false, "page.png", kClear, 1}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the file name with its dot cannot
                             // serve. The cases become Jpeg, JpegNoExtension and Png.
                             return std::string(info.param.isJpeg ? "Jpeg" : "Png") +
                                    (std::string(info.param.name).find('.') == std::string::npos
                                         ? "NoExtension"
                                         : "");
                         });

// A refusal must return false, log once and leave no file behind under the rejected name.
TEST_F(RenderTexturePixelTest, SaveRefusesAnExtensionThatContradictsTheFormat) {
    LogCapture log;
    RenderTexture* texture = makeTexture();
    EXPECT_FALSE(texture->saveToFile("photo.png", true));
    EXPECT_EQ(log.count("does not name a JPEG file"), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_stage.root() / "writable" / "photo.png"));
}

// Coming back draws the pixels kept on the way out, unless the texture was taken off the notifications.
class RenderTextureComeBackTest : public RenderTexturePixelTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(RenderTextureComeBackTest, ForegroundRestoresTheKeptPixels) {
    RenderTexture* texture = makeTexture();
    texture->setKeepPixelsAcrossContextLoss(GetParam());
    texture->clear(1, 0, 0, 1);
    // Must come while the texture is still red, because this is when its pixels are kept. With
    // keeping on, the foreground notification brings the red back over the blue; with it off, the
    // blue stays.
    NotificationCenter::getInstance()->postNotification("event_come_to_background");
    // Stands for the contents a lost context takes away.
    texture->clear(0, 0, 1, 1);
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    Image screen;
    drawScreen(texture, screen);
    expectProbes(screen, {{32, 32, GetParam() ? kRed : kBlue}});
}

INSTANTIATE_TEST_SUITE_P(Keep, RenderTextureComeBackTest, ::testing::Bool());

}  // namespace
}  // namespace engine::test
