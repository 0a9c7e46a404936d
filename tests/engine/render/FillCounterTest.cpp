/*
 * Checks how many surface pixels polygons given in design units are counted as filling. The first
 * tests drive a FillCounter directly: a surface is set, polygons are added, and the running total
 * grows by the part of each that lies inside the surface and its scissor. Overlap is not taken
 * off, so the total measures drawing work rather than area covered. The last test reaches the same
 * count through NullRenderer, which needs a viewport before its frames.
 */
#include "engine/render/null/FillCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/null/NullRenderer.h"

namespace engine::test {
namespace {

using detail::FillCounter;

// The screen: 1024 x 768 design units onto 2048 x 1536 pixels, 4 pixels per unit of area.
FillCounter screen() {
    FillCounter fill;
    fill.setScreen(2048, 1536, Rect(0.f, 0.f, 1024.f, 768.f));
    return fill;
}

// The total only grows between resets, so the difference around the call isolates this rectangle's
// share.
double addRect(FillCounter& fill, float x, float y, float w, float h) {
    const Vec2 corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const double before = fill.pixels();
    fill.addPolygon(corners, 4);
    return fill.pixels() - before;
}

struct RectCase {
    const char* name;
    Rect rect;
    double pixels;
};
// gtest finds this overload by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class FillCounterRect : public testing::TestWithParam<RectCase> {};

TEST_P(FillCounterRect, CountsOnlyThePartOnTheSurface) {
    FillCounter fill = screen();
    const Rect& r = GetParam().rect;
    // The relative term allows about 3 pixels on the full 3145728, while the fixed term keeps a
    // tolerance for the case expecting 0.
    EXPECT_NEAR(addRect(fill, r.origin.x, r.origin.y, r.size.width, r.size.height), GetParam().pixels,
                1e-3 + GetParam().pixels * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillCounterRect,
    testing::Values(RectCase{"TheWholeScreen", {0, 0, 1024, 768}, 2048.0 * 1536.0},
                    RectCase{"HalfOffTheLeft", {-512, 0, 1024, 768}, 1024.0 * 1536.0},
                    RectCase{"LargerThanTheScreen", {-100, -100, 2000, 2000}, 2048.0 * 1536.0},
                    RectCase{"WhollyOff", {1100, 0, 50, 50}, 0.0}, RectCase{"Small", {10, 10, 10, 5}, 200.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillCounterTest, ARotatedQuadIsClippedAsAPolygon) {
    FillCounter fill = screen();
    // A diamond centred on the lower-left corner: a quarter of it is on screen.
    const Vec2 diamond[] = {{-100, 0}, {0, -100}, {100, 0}, {0, 100}};
    fill.addPolygon(diamond, 4);
    // The diamond's area is 2 * 100 * 100 = 20000 units; a quarter is 5000 units, at 4 pixels
    // each.
    EXPECT_NEAR(fill.pixels(), 20000.0 / 4 * 4, 1e-2);
    const Vec2 triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    fill.addPolygon(triangle, 3);
    // The triangle adds 50 units, or 200 pixels, although it lies wholly inside the diamond.
    EXPECT_NEAR(fill.pixels(), 20000.0 + 200.0, 1e-2);
}

TEST(FillCounterTest, RenderTargetsCountTheirOwnPixelsAndScissorsClipTheirSurfaceOnly) {
    FillCounter fill = screen();
    fill.pushScissor(Rect(0.f, 0.f, 512.f, 768.f));
    EXPECT_NEAR(addRect(fill, 0, 0, 1024, 768), 1024.0 * 1536.0, 1e-3);
    // A 100 x 100 pixel target showing 50 x 50 design units, under the screen's scissor.
    fill.beginSurface(100, 100, Rect(0.f, 0.f, 50.f, 50.f));
    EXPECT_NEAR(addRect(fill, 0, 0, 50, 50), 10000.0, 1e-3);
    // The surface ends before the pop, so that the pop meets the screen's own scissor.
    fill.endSurface();
    fill.popScissor();
    EXPECT_NEAR(addRect(fill, 0, 0, 1024, 768), 2048.0 * 1536.0, 1e-3);
    fill.reset();
    EXPECT_EQ(fill.pixels(), 0.0);
}

// The null renderer feeds every quad and triangle it is given, and starts afresh each frame.
TEST(FillCounterTest, TheNullRendererCountsEachFrame) {
    NullRenderer renderer;
    renderer.setViewport(1024, 768, Rect(0.f, 0.f, 1024.f, 768.f));
    Texture2D* white = renderer.whiteTexture();
    Quad quad;
    quad.bl.position = Vec2(0, 0);
    quad.br.position = Vec2(1024, 0);
    quad.tl.position = Vec2(0, 768);
    quad.tr.position = Vec2(1024, 768);
    const std::vector<V2F_C4B_T2F> vertices = {quad.bl, quad.br, quad.tl};
    const uint16_t indices[] = {0, 1, 2};
    renderer.beginFrame(Color4F());
    renderer.drawQuads(&quad, 1, white, BlendFunc::alphaPremultiplied());
    renderer.drawQuads(&quad, 1, white, BlendFunc::alphaPremultiplied());
    renderer.drawTriangles(vertices.data(), vertices.size(), indices, 3, white,
                           BlendFunc::alphaPremultiplied());
    renderer.endFrame();
    // Here one unit is one pixel: two full quads and half a screen of triangle make 2.5, so
    // neither quad may hide the other.
    EXPECT_NEAR(renderer.pixelsFilled() / (1024.0 * 768.0), 2.5, 1e-6);
    renderer.beginFrame(Color4F());
    EXPECT_EQ(renderer.pixelsFilled(), 0.0);
}

}  // namespace
}  // namespace engine::test
