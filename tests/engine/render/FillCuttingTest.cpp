// What the renderers leave out before batching: the fully transparent part of a picture, and on the
// screen what the fully opaque part of a later quad hides. The null renderer's fill shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"

namespace engine::test {
namespace {

// It widens what is drawn and narrows what hides. For the 40 x 20 block of `margins`, shown at one
// texel per pixel, 44 x 24 = 1056 pixels are drawn, but only the inner 36 x 16 = 576 hide what is
// below.
constexpr float kMargin = 2.f;  // texels kept around what a picture shows

// A 100 x 100 pixel screen showing 100 x 100 design units, and the pictures the cases draw.
struct Scene {
    // The viewport makes one design unit one pixel, so the expected fills can be read straight off
    // the rectangles. A full-screen quad counts 10000.
    Scene() {
        renderer.setViewport(100, 100, Rect(0, 0, 100, 100));
        solid = picture(10, 10, [](int, int) { return Color4B(40, 90, 10, 255); });
        // Visible only in columns 30..70 and rows 10..30 from the top.
        margins = picture(100, 100, [](int x, int y) {
            // The upper bounds are exclusive, which makes the block exactly 40 by 20 texels.
            return x >= 30 && x < 70 && y >= 10 && y < 30 ? Color4B(200, 0, 0, 255) : Color4B(0, 0, 0, 0);
        });
        translucent = picture(10, 10, [](int, int) { return Color4B(100, 100, 100, 200); });
    }
    // Members are destroyed only after this body has run, so the renderer is still alive while its
    // textures are released.
    ~Scene() {
        for (Texture2D* t : {solid, margins, translucent})
            t->release();
    }
    // The caller has to release the result; the destructor covers only the three pictures held as
    // members.
    Texture2D* picture(int w, int h, const std::function<Color4B(int, int)>& pixel) {
        Image image;
        fillImage(image, w, h, true, pixel);
        return renderer.createTexture(image);
    }
    // Each call is a submission of its own, so whatever one quad hides of another is found across
    // drawQuads calls, not within one array.
    void draw(const Rect& rect, Texture2D* texture, Color4B color = Color4B(255, 255, 255, 255),
              BlendFunc blend = BlendFunc::alphaPremultiplied()) {
        const Quad quad = quadOver(rect, color);
        renderer.drawQuads(&quad, 1, texture, blend);
    }
    // Draws one frame; returns the pixels it filled.
    double frame(const std::function<void(Scene&)>& drawing) {
        renderer.beginFrame(Color4F());
        drawing(*this);
        renderer.endFrame();
        // Read after endFrame, because quads may wait until then to be drawn, and before the next
        // beginFrame, which sets the count back to zero.
        return renderer.pixelsFilled();
    }

    NullRenderer renderer;
    Texture2D* solid = nullptr;
    Texture2D* margins = nullptr;
    Texture2D* translucent = nullptr;
};

const Rect kScreen(0, 0, 100, 100);
// The block of `margins` drawn over the whole screen, with the kept margin (rows from the top become y up).
const double kBlockFill = (40 + 2 * kMargin) * (20 + 2 * kMargin);

// `pixels` is the total for the whole frame: mask quads count too, and pixels drawn twice count
// twice.
struct FillCase {
    const char* name;
    std::function<void(Scene&)> drawing;
    double pixels;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillCutting : public testing::TestWithParam<FillCase> {};

TEST_P(FillCutting, FillsWhatShows) {
    // A new scene for every case keeps held quads and stencil state from carrying over into the
    // next.
    Scene scene;
    EXPECT_NEAR(scene.frame(GetParam().drawing), GetParam().pixels, 0.5);
}

// Each case submits a single quad, so nothing can be hidden by a later one and the fill shows the
// effect of the picture's own transparency alone.
INSTANTIATE_TEST_SUITE_P(
    TransparentMargins, FillCutting,
    testing::Values(FillCase{"AQuadFillsOnlyItsPicturesContent", [](Scene& s) { s.draw(kScreen, s.margins); },
                             kBlockFill},
                    FillCase{"AndSoDoesAMirroredOne",
                             [](Scene& s) {
                                 // Swapping u between left and right makes it fall as x grows, so
                                 // the cut must handle a reversed range. Columns 30..70 mirror
                                 // onto themselves in a picture 100 wide, hence the same expected
                                 // fill.
                                 Quad q = quadOver(kScreen);
                                 std::swap(q.bl.u, q.br.u);
                                 std::swap(q.tl.u, q.tr.u);
                                 s.renderer.drawQuads(&q, 1, s.margins, BlendFunc::alphaPremultiplied());
                             },
                             kBlockFill},
                    FillCase{"AQuadShowingOnlyTransparentTexelsFillsNothing",
                             [](Scene& s) {
                                 Quad q = quadOver(Rect(0, 0, 10, 10));
                                 // Squeezes v from 0..1 into 0.9..0.95, which is rows 90 to 95.
                                 // The block ends at row 30, or 32 with the margin, so nothing
                                 // visible is left even though u still spans all columns.
                                 for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
                                     v->v = v->v * 0.05f + 0.9f;
                                 s.renderer.drawQuads(&q, 1, s.margins, BlendFunc::alphaPremultiplied());
                             },
                             0.0},
                    // Transparent black changes the destination under this blend, so all of it is drawn.
                    FillCase{"AReplacingBlendDrawsItAll",
                             [](Scene& s) {
                                 // Cut to its content, this half-size quad would fill only 22 x 12
                                 // = 264 pixels instead of 2500.
                                 s.draw(Rect(0, 0, 50, 50), s.margins, Color4B(255, 255, 255, 255),
                                        BlendFunc::disable());
                             },
                             2500.0},
                    FillCase{"AStencilMaskCountsEveryFragment",
                             [](Scene& s) {
                                 // Without an alpha test, transparent fragments mark the stencil
                                 // as well. Cutting the quad to its visible part would therefore
                                 // change the shape of the mask.
                                 s.renderer.beginStencilMask(false);
                                 s.draw(kScreen, s.margins);
                                 s.renderer.beginStencilContent();
                                 s.renderer.endStencil();
                             },
                             10000.0},
                    FillCase{"UnlessTheAlphaTestDropsTheTransparentOnes",
                             [](Scene& s) {
                                 s.renderer.beginStencilMask(false);
                                 const Quad q = quadOver(kScreen);
                                 // The alpha test discards fragments of alpha 0 before they reach
                                 // the stencil, so leaving them out gives the same mask and the
                                 // cut applies again.
                                 s.renderer.drawQuads(&q, 1, s.margins, BlendFunc::alphaPremultiplied(),
                                                      ShaderKind::TextureAlphaTest, 0.1f);
                                 s.renderer.beginStencilContent();
                                 s.renderer.endStencil();
                             },
                             kBlockFill}),
    [](const auto& info) { return std::string(info.param.name); });

// Uncut, two full-screen quads fill 20000. Where a total is written as a sum, its terms follow the
// order of the draws, each being what is left of a quad after later ones have hidden their part.
INSTANTIATE_TEST_SUITE_P(
    Covering, FillCutting,
    testing::Values(
        FillCase{"AQuadCoveredByALaterOpaqueOneIsNotDrawn",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     s.draw(kScreen, s.solid);
                 },
                 10000.0},
        FillCase{"AHalfTransparentQuadOnTopKeepsIt",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // The texels are opaque, but the vertex alpha of 128 lets the lower quad show
                     // through, so both the texture and the colour must be opaque to hide
                     // anything.
                     s.draw(kScreen, s.solid, Color4B(128, 128, 128, 128));
                 },
                 20000.0},
        FillCase{"APictureWithoutOpaqueTexelsOnTopKeepsIt",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // The reverse of the case before: the vertex colour is opaque and the texels,
                     // at alpha 200, are not.
                     s.draw(kScreen, s.translucent);
                 },
                 20000.0},
        FillCase{"AnAdditiveQuadOnTopKeepsIt",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // Additive blending adds to what is already there, so the lower quad matters
                     // however opaque the upper one is.
                     s.draw(kScreen, s.solid, Color4B(255, 255, 255, 255), BlendFunc::additive());
                 },
                 20000.0},
        FillCase{"ARotatedQuadOnTopKeepsIt",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // Even with two corners moved by a unit the quad still covers the whole
                     // screen. Its sides are no longer parallel to the axes, though, and only an
                     // upright rectangle is taken to hide what is below.
                     Quad q = quadOver(Rect(-20, -20, 140, 140));
                     q.bl.position.x += 1.f;
                     q.tr.position.x -= 1.f;
                     s.renderer.drawQuads(&q, 1, s.solid, BlendFunc::alphaPremultiplied());
                 },
                 10000.0 + 10000.0},
        FillCase{"OnlyTheCoveredPartGoes",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // The left half of the first quad goes and its right half, 50 x 100, stays.
                     s.draw(Rect(0, 0, 50, 100), s.solid);
                 },
                 5000.0 + 5000.0},
        // A scrolling road: two copies side by side hide the picture below them.
        FillCase{"TwoQuadsSideBySideHideTheOneBelow",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // On screen the copies fill 0..70 and 70..100. Neither hides the lower quad
                     // alone, but they meet at x = 70 without a gap, so together they leave
                     // nothing of it.
                     s.draw(Rect(-30, 0, 100, 100), s.solid);
                     s.draw(Rect(70, 0, 100, 100), s.solid);
                 },
                 10000.0},
        // A dimmer under a dialog: the part under the dialog's opaque panel goes, a frame round it stays.
        FillCase{"AHalfTransparentLayerKeepsOnlyWhatAPanelOnTopLeaves",
                 [](Scene& s) {
                     // What stays of the dimmer is 10000 - 2500 = 7500 pixels in the shape of a
                     // frame, which no single rectangle can cover.
                     s.draw(kScreen, s.renderer.whiteTexture(), Color4B(0, 0, 0, 150));
                     s.draw(Rect(25, 25, 50, 50), s.solid);
                 },
                 7500.0 + 2500.0},
        FillCase{"SmallQuadsBetweenWaitWithTheLargeOne",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // The small quads must not push the waiting large one out, or the last quad
                     // would come too late to hide its left half. The one at x = 10 lies under
                     // that last quad and goes; the one at x = 80 stays and adds its 25.
                     s.draw(Rect(10, 10, 5, 5), s.translucent);
                     s.draw(Rect(80, 80, 5, 5), s.translucent);
                     s.draw(Rect(0, 0, 50, 100), s.solid);
                 },
                 5000.0 + 25.0 + 5000.0},
        // Filtering blends the block's edge texels with the transparent ones round it.
        FillCase{"OnlyTheInsideOfAnOpaqueBlockHidesWhatIsBelow",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // The first quad loses 576 pixels and the block adds 1056, which gives 10480.
                     s.draw(kScreen, s.margins);
                 },
                 10000.0 - (40 - 2 * kMargin) * (20 - 2 * kMargin) + kBlockFill},
        FillCase{"NothingIsCutUnderAScissor",
                 [](Scene& s) {
                     // The scissor is as large as the screen and clips nothing, so the full 20000
                     // comes from a scissor merely being set.
                     s.renderer.pushScissor(kScreen);
                     s.draw(kScreen, s.solid);
                     s.draw(kScreen, s.solid);
                     s.renderer.popScissor();
                 },
                 20000.0},
        FillCase{"NorAcrossAChangeOfState",
                 [](Scene& s) {
                     s.draw(kScreen, s.solid);
                     // The pair leaves the scissor as it was, but the change in between sends the
                     // waiting quad out, and the second quad can no longer hide it.
                     s.renderer.pushScissor(kScreen);
                     s.renderer.popScissor();
                     s.draw(kScreen, s.solid);
                 },
                 20000.0},
        FillCase{"NorInARenderTarget",
                 [](Scene& s) {
                     // The target has the screen's size and scale, so the only difference from the
                     // first case of this group is where the quads go.
                     auto target = s.renderer.createRenderTarget(100, 100);
                     s.renderer.beginRenderTarget(target.get(), kScreen);
                     s.draw(kScreen, s.solid);
                     s.draw(kScreen, s.solid);
                     s.renderer.endRenderTarget();
                 },
                 20000.0},
        FillCase{"NorAQuadLeftOfASmallOneDrawnFirst",
                 [](Scene& s) {
                     // With no large quad waiting, a small one is not held back. The identical
                     // quad after it therefore hides nothing, and both count 25.
                     s.draw(Rect(0, 0, 5, 5), s.solid);
                     s.draw(Rect(0, 0, 5, 5), s.solid);
                 },
                 50.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A torch beam: darkness over the screen but for an inverted mask's hole.
void maskedDarkness(Scene& s, bool inverted, const Rect& maskRect, int nesting = 0) {
    // Each outer level is a plain mask over the whole screen. It leaves the visible result alone,
    // adds 10000 to the fill and makes the mask below a nested one.
    for (int i = 0; i < nesting; ++i) {
        s.renderer.beginStencilMask(false);
        s.draw(kScreen, s.solid);
        s.renderer.beginStencilContent();
    }
    s.renderer.beginStencilMask(inverted);
    const Quad mask = quadOver(maskRect);
    // The mask is opaque and upright, so when inverted its rectangle is a hole in which no content
    // can show, and the darkness can be cut there as if covered.
    s.renderer.drawQuads(&mask, 1, s.solid, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest,
                         0.01f);
    s.renderer.beginStencilContent();
    s.draw(kScreen, s.renderer.whiteTexture(), Color4B(0, 0, 0, 235));
    s.renderer.endStencil();
    // The call above closed the innermost mask; the outer ones need one endStencil each.
    for (int i = 0; i < nesting; ++i)
        s.renderer.endStencil();
}

// The mask's own fill comes first in each sum: 50 x 50 = 2500. The counter knows nothing of the
// stencil test, so content that the stencil would reject still counts unless it was cut
// beforehand. That is why the plain mask gives 10000 for content showing in only 2500 pixels.
INSTANTIATE_TEST_SUITE_P(
    Masks, FillCutting,
    testing::Values(
        FillCase{"AnInvertedMasksContentLeavesOutItsHole",
                 [](Scene& s) { maskedDarkness(s, true, Rect(25, 25, 50, 50)); }, 2500.0 + 7500.0},
        FillCase{"AMaskThatShowsItsContentInsideKeepsIt",
                 [](Scene& s) { maskedDarkness(s, false, Rect(25, 25, 50, 50)); }, 2500.0 + 10000.0},
        FillCase{"AMaskInsideAnotherKeepsItsContent",
                 [](Scene& s) { maskedDarkness(s, true, Rect(25, 25, 50, 50), 1); },
                 10000.0 + 2500.0 + 10000.0},
        FillCase{"AMaskOfTransparentTexelsHasNoHole",
                 [](Scene& s) {
                     s.renderer.beginStencilMask(true);
                     const Quad mask = quadOver(kScreen);
                     // Alpha 200 is about 0.78 and passes the 0.01 test, yet only fully opaque
                     // texels are taken as a hole. The content is thus submitted whole and the
                     // stencil alone decides what shows.
                     s.renderer.drawQuads(&mask, 1, s.translucent, BlendFunc::alphaPremultiplied(),
                                          ShaderKind::TextureAlphaTest, 0.01f);
                     s.renderer.beginStencilContent();
                     s.draw(kScreen, s.solid);
                     s.renderer.endStencil();
                 },
                 10000.0 + 10000.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Quads that wait are drawn in the order they came, so batches break where they did.
TEST(FillCuttingTest, HeldQuadsKeepTheirOrder) {
    Scene scene;
    scene.frame([](Scene& s) {
        s.draw(kScreen, s.solid);
        s.draw(Rect(10, 10, 5, 5), s.translucent);
        // It shares its texture with the first quad, but joining that batch would move it ahead of
        // the translucent quad between them.
        s.draw(Rect(20, 10, 5, 5), s.solid);
        const Color4B white(255, 255, 255, 255);
        V2F_C4B_T2F v[3] = {{Vec2(0, 0), white}, {Vec2(10, 0), white}, {Vec2(0, 10), white}};
        const uint16_t indices[] = {0, 1, 2};
        // Triangles are not held with the quads, so everything still waiting has to be drawn
        // before them.
        s.renderer.drawTriangles(v, 3, indices, 3, s.translucent, BlendFunc::alphaPremultiplied());
    });
    const auto& calls = scene.renderer.recordedCalls();
    // Four calls mean nothing was merged or reordered. The assertion stops the test here, since
    // the lines below index the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].texture, scene.solid->getName());
    EXPECT_EQ(calls[1].texture, scene.translucent->getName());
    EXPECT_EQ(calls[2].texture, scene.solid->getName());
    EXPECT_EQ(calls[3].indices, 3u);
}

// A texture that dies while its quad waits is drawn first, not read after it is gone.
TEST(FillCuttingTest, AHeldQuadIsDrawnBeforeItsTextureGoes) {
    Scene scene;
    // A picture of its own is needed, because the scene's destructor would release one of the
    // shared three a second time.
    Texture2D* picture = scene.picture(10, 10, [](int, int) { return Color4B(0, 0, 255, 255); });
    scene.renderer.beginFrame(Color4F());
    scene.draw(kScreen, picture);
    picture->release();
    scene.draw(Rect(0, 0, 1, 1), scene.solid);
    scene.renderer.endFrame();
    ASSERT_EQ(scene.renderer.recordedCalls().size(), 2u);
    // The full 10000 plus 1 shows that the first quad had already been drawn whole when the second
    // arrived.
    EXPECT_NEAR(scene.renderer.pixelsFilled(), 10001.0, 0.5);
}

}  // namespace
}  // namespace engine::test
