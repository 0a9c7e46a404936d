/*
 * Draws pictures packed onto shared atlas pages through a real GL context and checks the pixels
 * read back. Tests make small coloured pictures, confirm that they landed on a page, draw them
 * between beginFrame and endFrame and read the screen before the frame ends. They cover bleeding
 * between neighbours, premultiplied alpha, hard texel edges, and rebuilding the pages after the
 * context is lost. Draw call counts show whether pictures really shared one batch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GlTestFixture.h"
#include "RenderTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
// Transparent black matches none of the expected colours, so a quad that was not drawn fails the
// pixel checks.
const Color4F kClearF(0.f, 0.f, 0.f, 0.f);

// The arguments are evaluated more than once, so pass plain values without side effects.
#define EXPECT_PIXEL(image, x, y, color)                                                           \
    EXPECT_TRUE(closeTo(pixelAt(image, x, y), color))                                              \
        << "pixel (" << (x) << "," << (y) << ") is " << describe(pixelAt(image, x, y)) << ", not " \
        << describe(color)

// A packed picture of `width` x 4 texels, coloured by column; it keeps its pixels to reload from.
Texture2D* packedPicture(Renderer& renderer, int width, const std::function<Color4B(int)>& column,
                         bool premultiplied = true) {
    // The texture holds its own reference to the kept image, so the local one is dropped below.
    // The caller owns the returned texture and must release it; it may be null.
    auto* image = new Image();
    fillImage(*image, width, 4, premultiplied, [&](int x, int) { return column(x); });
    Texture2D* texture = renderer.createPackedTexture(*image);
    if (texture) texture->setKeptImage(image);
    image->release();
    return texture;
}

void draw(Renderer& renderer, const Rect& rect, Texture2D* texture) {
    Quad q = quadOver(rect);
    renderer.drawQuads(&q, 1, texture, BlendFunc::alphaPremultiplied());
}

class AtlasPixelTest : public GlTest {};

TEST_F(AtlasPixelTest, NeighboursOnAPageDoNotBleedUnderLinearFiltering) {
    Texture2D* red = packedPicture(*m_renderer, 4, [](int) { return kRed; });
    Texture2D* green = packedPicture(*m_renderer, 4, [](int) { return kGreen; });
    ASSERT_TRUE(red && green && red->isAtlasRegion() && green->isAtlasRegion());
    // On different pages the two pictures would not be neighbours, and the test would pass without
    // checking anything.
    ASSERT_EQ(red->getAtlasPage(), green->getAtlasPage());
    // Magnified eight times, so every edge samples half a texel past the picture.
    m_renderer->beginFrame(kClearF);
    // 4 texels over 32 pixels: the first pixel's centre lies 0.0625 texel from the edge, inside
    // the outer half texel, where linear filtering also reads the texel beyond the picture.
    draw(*m_renderer, Rect(0, 0, 32, kSize), red);
    draw(*m_renderer, Rect(32, 0, 32, kSize), green);
    EXPECT_EQ(m_renderer->stats().drawCalls, 0u);  // still pending: one batch
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    for (int y : {0, 31, 63}) {
        // Columns 31 and 32 are the two sides of the seam; the others cover the outer edges.
        for (int x : {0, 1, 30, 31})
            EXPECT_PIXEL(frame, x, y, kRed);
        for (int x : {32, 33, 62, 63})
            EXPECT_PIXEL(frame, x, y, kGreen);
    }
    red->release();
    green->release();
}

TEST_F(AtlasPixelTest, StraightAlphaPicturesArePremultipliedOnThePage) {
    Texture2D* half = packedPicture(
        *m_renderer, 4, [](int) { return Color4B(255, 0, 0, 128); }, false);
    ASSERT_TRUE(half && half->isAtlasRegion());
    m_renderer->beginFrame(kClearF);
    draw(*m_renderer, Rect(0, 0, kSize, kSize), half);
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    // Straight red 255 at alpha 128 becomes 255 * 128 / 255 = 128 on the page. Blending is
    // premultiplied over a clear screen, so a texel left straight would show red 255 instead.
    EXPECT_PIXEL(frame, 32, 32, Color4B(128, 0, 0, 128));
    half->release();
}

TEST_F(AtlasPixelTest, AnAliasedPictureShowsHardTexelEdges) {
    // Two texels, red then green, stretched over the screen: linear filtering would blend them
    // across the middle, nearest shows a hard edge.
    auto split = [](int x) { return x < 2 ? kRed : kGreen; };
    Texture2D* sharp = packedPicture(*m_renderer, 4, split);
    ASSERT_NE(sharp, nullptr);
    // Changed after packing, so the next check also shows that turning smoothing off leaves the
    // picture on an atlas page.
    m_renderer->setTextureAntiAlias(sharp, false);
    ASSERT_TRUE(sharp->isAtlasRegion());
    m_renderer->beginFrame(kClearF);
    draw(*m_renderer, Rect(0, 0, kSize, kSize), sharp);
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    // Each texel covers 16 pixels and the edge lies at x = 32. Linear filtering would blend from
    // 24 to 40, so the pixels next to the edge show the difference.
    EXPECT_PIXEL(frame, 30, 32, kRed);
    EXPECT_PIXEL(frame, 31, 32, kRed);
    EXPECT_PIXEL(frame, 32, 32, kGreen);
    EXPECT_PIXEL(frame, 33, 32, kGreen);
    sharp->release();
}

TEST_F(AtlasPixelTest, PagesAreWrittenAgainAfterAContextLoss) {
    Texture2D* red = packedPicture(*m_renderer, 4, [](int) { return kRed; });
    Texture2D* green = packedPicture(*m_renderer, 4, [](int) { return kGreen; });
    ASSERT_TRUE(red && green && red->isAtlasRegion());

    m_context.destroy();
    ASSERT_TRUE(m_context.create(kSize, kSize));
    // The new context has a framebuffer of its own, so the renderer must be given it before it
    // reloads and draws.
    m_renderer->setScreenFramebuffer(m_context.framebuffer());
    LogCapture log;
    m_renderer->reloadAfterContextLoss();
    EXPECT_NE(red->getName(), 0u);
    EXPECT_FALSE(log.contains("atlas pictures have nothing to reload from"));

    m_renderer->beginFrame(kClearF);
    draw(*m_renderer, Rect(0, 0, 32, 32), red);
    draw(*m_renderer, Rect(32, 0, 32, 32), green);
    draw(*m_renderer, Rect(0, 32, kSize, 32), nullptr);  // the page's white texel
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    // Both pictures and the untextured quad come from the same page, so they must fit into one
    // draw call.
    EXPECT_EQ(m_renderer->stats().drawCalls, 1u);
    // The image read back counts rows from the top while rects count from the bottom, so quads at
    // y 0 to 32 appear at row 48 and the white one at row 16.
    EXPECT_PIXEL(frame, 16, 48, kRed);
    EXPECT_PIXEL(frame, 48, 48, kGreen);
    EXPECT_PIXEL(frame, 32, 16, kWhite);
    red->release();
    green->release();
}

TEST_F(AtlasPixelTest, ATwinShowsItsPictureAndIsWrittenAgainAfterAContextLoss) {
    Texture2D* red = packedPicture(*m_renderer, 4, [](int) { return kRed; });
    // Fills red's page, so green goes on another.
    std::vector<Texture2D*> fill;
    for (int i = 0; i < 4; ++i) {
        auto* image = new Image();
        fillImage(*image, 500, 500, true, [](int, int) { return kWhite; });
        fill.push_back(m_renderer->createPackedTexture(*image));
        fill.back()->setKeptImage(image);
        image->release();
    }
    auto* greenImage = new Image();
    fillImage(*greenImage, 100, 100, true, [](int, int) { return kGreen; });
    Texture2D* green = m_renderer->createPackedTexture(*greenImage);
    green->setKeptImage(greenImage);
    greenImage->release();
    ASSERT_TRUE(red && green && red->isAtlasRegion() && green->isAtlasRegion());
    // A twin is needed only when pictures drawn together lie on different pages, so this must hold
    // for the rest of the test to mean anything.
    ASSERT_NE(red->getAtlasPage(), green->getAtlasPage());

    auto drawBoth = [&](Image& frame) {
        m_renderer->beginFrame(kClearF);
        // Under a scissor every quad is drawn, though each pair hides the one before.
        m_renderer->pushScissor(Rect(0, 0, kSize, kSize));
        // Green and red take turns, so each quad needs the other page and breaks the batch, often
        // enough to reach the count at which a twin is made.
        for (int i = 0; i < detail::TextureAtlas::kBreaksForTwin; ++i) {
            draw(*m_renderer, Rect(0, 0, 32, kSize), green);
            draw(*m_renderer, Rect(32, 0, 32, kSize), red);
        }
        readScreen(frame);
        m_renderer->popScissor();
        m_renderer->endFrame();
    };
    Image frame;
    drawBoth(frame);  // makes red's twin beside green
    drawBoth(frame);
    // The count is from the second frame, where red is drawn from its twin on green's page and no
    // quad breaks the batch.
    EXPECT_EQ(m_renderer->stats().drawCalls, 1u);
    EXPECT_PIXEL(frame, 16, 32, kGreen);
    EXPECT_PIXEL(frame, 48, 32, kRed);

    m_context.destroy();
    ASSERT_TRUE(m_context.create(kSize, kSize));
    m_renderer->setScreenFramebuffer(m_context.framebuffer());
    LogCapture log;
    m_renderer->reloadAfterContextLoss();
    // The twin's page comes after red's: every page is made before any picture is written back.
    EXPECT_EQ(log.count("failed"), 0u);
    EXPECT_EQ(log.count("atlas pictures"), 0u);
    drawBoth(frame);
    // A single call in the first frame after the reload shows that the twin was restored with its
    // page and did not have to be earned again by new breaks.
    EXPECT_EQ(m_renderer->stats().drawCalls, 1u);
    EXPECT_PIXEL(frame, 16, 32, kGreen);
    EXPECT_PIXEL(frame, 48, 32, kRed);
    for (Texture2D* t : fill)
        t->release();
    red->release();
    green->release();
}

}  // namespace
}  // namespace engine::test
