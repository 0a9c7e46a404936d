/*
 * Paints strokes on a ScrawlTexture with a real GL renderer and probes the resulting screen
 * pixels. Every test builds its surface through makeSurface, paints, draws the surface to an image
 * and compares chosen points. Since surface and screen coincide, stroke coordinates and probe
 * coordinates are the same numbers.
 */
#include <gtest/gtest.h>

#include "Component/ScrawlTexture.h"
#include "drawables/GlDrawablesFixture.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// A 64 x 64 surface over the whole 64 x 64 screen, with a square 8 x 8 pen.
class ScrawlTexturePixelTest : public GlDrawablesTest {
protected:
    ScrawlTexture* makeSurface(BrushType type, Color4B penPixels, const Color4F& background) {
        // The picture must be written before setUpPen loads it. Placing the surface at half the
        // screen size centres it, which lines up its pixels with the screen's.
        m_stage.write("pen.png", 8, 8, penPixels);
        ScrawlTexture* surface = ScrawlTexture::create(kSize, kSize);
        EXPECT_NE(surface, nullptr);
        surface->setPosition(kSize / 2, kSize / 2);
        surface->clear(background.r, background.g, background.b, background.a);
        surface->setUpPen(type, "pen.png", 1.f);
        surface->setAllowPaint(true);
        return surface;
    }
};

TEST_F(ScrawlTexturePixelTest, StrokeShowsInThePenColourAlongItsLength) {
    ScrawlTexture* surface = makeSurface(kBrushTypePaint, kWhite, Color4F(0, 0, 0, 0));
    surface->setPenColor(Color3B(0, 255, 0));
    surface->paint(Vec2(8, 32), Vec2(56, 32));

    Image screen;
    drawScreen(surface, screen);
    // Stamps run from x = 8 to 55 and reach 4 to either side, so the stroke covers about x 4 to 59
    // and y 28 to 36. The probes sit just inside and outside those bounds.
    expectProbes(screen, {{6, 32, kGreen},
                          {32, 32, kGreen},
                          {57, 32, kGreen},
                          {32, 29, kGreen},
                          {32, 35, kGreen},
                          {32, 40, kClear},
                          {32, 24, kClear},
                          {62, 32, kClear},
                          {2, 32, kClear}});
}

TEST_F(ScrawlTexturePixelTest, LaterStrokesKeepEarlierOnesAndAnUntintedPenIsBlack) {
    ScrawlTexture* surface = makeSurface(kBrushTypePaint, kWhite, Color4F(0, 0, 0, 0));
    surface->paint(Vec2(8, 12), Vec2(56, 12));
    surface->setPenColor(Color3B(255, 0, 0));
    surface->paint(Vec2(8, 50), Vec2(56, 50));

    Image screen;
    drawScreen(surface, screen);
    // The first stroke is painted before any tint and stays black; row 32 lies between the bands 8
    // to 16 and 46 to 54.
    expectProbes(screen, {{32, 12, kBlack}, {32, 50, kRed}, {32, 32, kClear}});
}

TEST_F(ScrawlTexturePixelTest, EraserClearsThePensWholeRectangle) {
    // The pen picture is fully transparent: the eraser still clears what lies under it.
    ScrawlTexture* surface = makeSurface(kBrushTypeErase, kClear, Color4F(0, 0, 1, 1));
    surface->paint(Vec2(8, 32), Vec2(56, 32));

    Image screen;
    drawScreen(surface, screen);
    expectProbes(screen, {{10, 32, kClear},
                          {32, 30, kClear},
                          {50, 34, kClear},
                          {32, 45, kBlue},
                          {32, 20, kBlue},
                          {62, 32, kBlue}});
}

}  // namespace
}  // namespace engine::test
