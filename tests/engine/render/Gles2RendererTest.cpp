/*
 * Draws small scenes with the GLES2 renderer into a 64x64 offscreen screen or a render target,
 * then checks pixels read back or the batching counters. The scenes cover blending, batching, row
 * order, nested targets, scissor and stencil clipping, texture lifetime and recovery from a lost
 * context. Pixels are read while the frame or target is still open, because readPixels returns
 * whatever is being drawn into at that moment. Textures made directly through createTexture are
 * released by the test that made them.
 */
#include "engine/render/gles2/Gles2Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "BatchCases.h"
#include "GlTestFixture.h"
#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kClear(0, 0, 0, 0);
const Color4F kBlueF(0.f, 0.f, 1.f, 1.f);
const Color4F kClearF(0.f, 0.f, 0.f, 0.f);
// The whole design area. One unit is one pixel, so design coordinates serve as pixel columns
// directly and as rows after a vertical flip.
const Rect kScreen(0, 0, GlTest::kSize, GlTest::kSize);

// Here y is an image row counted from the top, while design y grows upwards. A design point
// therefore converts as kSize - 1 - y: design y 11 is row 63 - 11 = 52. The pixel is looked up
// again for the failure message, so arguments should have no side effects.
#define EXPECT_PIXEL(image, x, y, color)                                                           \
    EXPECT_TRUE(closeTo(pixelAt(image, x, y), color))                                              \
        << "pixel (" << (x) << "," << (y) << ") is " << describe(pixelAt(image, x, y)) << ", not " \
        << describe(color)

// The caller owns the returned texture and must release it. The premultiplied flag only says how
// to read the given colour; the colour itself is stored as passed.
Texture2D* solidTexture(Renderer& renderer, Color4B color, bool premultiplied = true, int size = 4) {
    Image image;
    fillImage(image, size, size, premultiplied, [&](int, int) { return color; });
    return renderer.createTexture(image);
}

// A disc of full alpha on transparent, filling the texture.
Texture2D* discTexture(Renderer& renderer, int size) {
    Image image;
    float r = size / 2.f;
    fillImage(image, size, size, true, [&](int x, int y) {
        // Distances are taken from pixel centres, hence the half. With size 32, r is 16 and pixels
        // closer than 15 to the centre are opaque, which leaves a clear margin at the edges and
        // clear corners.
        float dx = x + 0.5f - r;
        float dy = y + 0.5f - r;
        return std::sqrt(dx * dx + dy * dy) < r - 1.f ? Color4B(255, 255, 255, 255) : kClear;
    });
    return renderer.createTexture(image);
}

// The colour must already be multiplied by its alpha, since the default blend adds it unscaled:
// half-transparent red is (128, 0, 0, 128), not (255, 0, 0, 128).
void fill(Renderer& renderer, const Rect& rect, Color4B premultipliedColor, Texture2D* texture = nullptr,
          BlendFunc blend = BlendFunc::alphaPremultiplied()) {
    Quad q = quadOver(rect, premultipliedColor);
    renderer.drawQuads(&q, 1, texture, blend);
}

// --- blending ---

enum class HalfRedSource { VertexColor, StraightTexture, PremultipliedTexture };
void PrintTo(const HalfRedSource& c, std::ostream* os) {
    *os << (c == HalfRedSource::VertexColor       ? "VertexColor"
            : c == HalfRedSource::StraightTexture ? "StraightTexture"
                                                  : "PremultipliedTexture");
}

// GlTest already derives from testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class BlendTest : public GlTest, public ::testing::WithParamInterface<HalfRedSource> {};

// The same half-transparent red arrives by three routes and must blend to the same pixel. Over
// opaque blue, red stays 128, blue keeps 255 - 128 = 127, and alpha is 128 + 127 = 255.
TEST_P(BlendTest, HalfTransparentRedOverBlueIsPremultipliedOver) {
    m_renderer->beginFrame(kBlueF);
    Texture2D* texture = nullptr;
    switch (GetParam()) {
        case HalfRedSource::VertexColor:
            fill(*m_renderer, kScreen, Color4B(128, 0, 0, 128));
            break;
        case HalfRedSource::StraightTexture:
            // Straight alpha: red 255 at alpha 128 has to be scaled to 128 before it is blended,
            // or the result would be too bright.
            texture = solidTexture(*m_renderer, Color4B(255, 0, 0, 128), false);
            fill(*m_renderer, kScreen, Color4B(255, 255, 255, 255), texture);
            break;
        case HalfRedSource::PremultipliedTexture:
            texture = solidTexture(*m_renderer, Color4B(128, 0, 0, 128), true);
            fill(*m_renderer, kScreen, Color4B(255, 255, 255, 255), texture);
            break;
    }
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    // The vertex colour case made no texture, so the pointer may still be null here.
    safeRelease(texture);
    EXPECT_PIXEL(frame, 32, 32, Color4B(128, 0, 127, 255));
}

INSTANTIATE_TEST_SUITE_P(Sources, BlendTest,
                         ::testing::Values(HalfRedSource::VertexColor, HalfRedSource::StraightTexture,
                                           HalfRedSource::PremultipliedTexture));

// With both factors zero the result is 0 whatever the source and destination hold, so red only
// marks the area to erase. The rectangle covers 8 to 24 on both axes; 16 lies inside it, 2 and 29
// outside.
TEST_F(GlTest, ZeroZeroBlendErasesARectangleOfARenderTarget) {
    auto target = m_renderer->createRenderTarget(32, 32);
    ASSERT_NE(target, nullptr);
    m_renderer->beginRenderTarget(target.get(), Rect(0, 0, 32, 32));
    m_renderer->clearRenderTarget(Color4F(0.f, 1.f, 0.f, 1.f));
    fill(*m_renderer, Rect(8, 8, 16, 16), kRed, nullptr, BlendFunc{BlendFunc::kZero, BlendFunc::kZero});
    // Read before endRenderTarget, while the target is still the one being drawn into.
    Image image;
    ASSERT_TRUE(m_renderer->readPixels(image));
    m_renderer->endRenderTarget();
    EXPECT_PIXEL(image, 16, 16, kClear);
    EXPECT_PIXEL(image, 2, 2, kGreen);
    EXPECT_PIXEL(image, 29, 29, kGreen);
}

// --- batching ---

class GlBatchTest : public GlTest, public ::testing::WithParamInterface<BatchCase> {};

// Runs each shared sequence on the real renderer. The counters are read after endFrame, so quads
// still waiting in the last batch have been drawn and counted.
TEST_P(GlBatchTest, CountsDrawCallsQuadsVerticesAndBinds) {
    Texture2D* a = solidTexture(*m_renderer, kRed);
    Texture2D* b = solidTexture(*m_renderer, kGreen);
    m_renderer->beginFrame(kClearF);
    GetParam().run(*m_renderer, a, b);
    m_renderer->endFrame();
    const RenderStats& stats = m_renderer->stats();
    EXPECT_EQ(stats.drawCalls, GetParam().expected.drawCalls);
    EXPECT_EQ(stats.quads, GetParam().expected.quads);
    EXPECT_EQ(stats.vertices, GetParam().expected.vertices);
    EXPECT_EQ(stats.textureBinds, GetParam().expected.textureBinds);
    a->release();
    b->release();
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, GlBatchTest, ::testing::ValuesIn(kBatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlTest, SplitBatchesDrawEveryQuad) {
    // 16383 quads fill one batch; the last of them and the first of the next must both show.
    std::vector<Quad> quads(detail::RendererBase::kMaxBatchQuads + 1, quadOver(Rect(0, 0, 1, 1), kBlue));
    // Index 16382 is the last slot of the first batch and index 16383 the only quad of the second.
    // The blue filler sits in one corner pixel, away from both.
    quads[detail::RendererBase::kMaxBatchQuads - 1] = quadOver(Rect(10, 10, 4, 4), kRed);
    quads[detail::RendererBase::kMaxBatchQuads] = quadOver(Rect(40, 40, 4, 4), kGreen);
    m_renderer->beginFrame(kClearF);
    m_renderer->drawQuads(quads.data(), quads.size(), nullptr, BlendFunc::alphaPremultiplied());
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    EXPECT_EQ(m_renderer->stats().drawCalls, 2u);
    EXPECT_PIXEL(frame, 11, kSize - 1 - 11, kRed);
    EXPECT_PIXEL(frame, 41, kSize - 1 - 41, kGreen);
    EXPECT_PIXEL(frame, 0, kSize - 1, kBlue);
}

TEST_F(GlTest, MeshBetweenBatchesLeavesBothBatchesIntact) {
    // Meshes and quad batches share one vertex store; neither may overwrite the other's vertices.
    const Quad square = quadOver(Rect(24, 24, 8, 8), kGreen);
    // The order bl, br, tl, tr makes the two triangles 0-1-2 and 3-2-1, which share the diagonal
    // from br to tl and together cover the square.
    const V2F_C4B_T2F mesh[] = {square.bl, square.br, square.tl, square.tr};
    const uint16_t indices[] = {0, 1, 2, 3, 2, 1};
    m_renderer->beginFrame(kClearF);
    fill(*m_renderer, Rect(4, 4, 8, 8), kRed);
    m_renderer->drawTriangles(mesh, 4, indices, 6, nullptr, BlendFunc::alphaPremultiplied());
    fill(*m_renderer, Rect(44, 44, 8, 8), kBlue);
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    // One call for the red batch, one for the mesh and one for the blue batch: the mesh must push
    // out the waiting red quad first, and blue may not join it.
    EXPECT_EQ(m_renderer->stats().drawCalls, 3u);
    EXPECT_PIXEL(frame, 8, kSize - 1 - 8, kRed);
    EXPECT_PIXEL(frame, 28, kSize - 1 - 28, kGreen);
    EXPECT_PIXEL(frame, 48, kSize - 1 - 48, kBlue);
    // Lies between the mesh, which ends at 32, and the blue square, which starts at 44, so stray
    // or stretched geometry would show up here.
    EXPECT_PIXEL(frame, 36, kSize - 1 - 36, kClear);
}

// --- orientation ---

TEST_F(GlTest, TextureRowsFromTheTopShowAtTheTop) {
    Image picture;
    // Image rows count from the top, so red is the upper half. Stretched from 4 to 64 pixels, it
    // must fill screen rows 0 to 31 and blue rows 32 to 63.
    fillImage(picture, 4, 4, true, [](int, int y) { return y < 2 ? kRed : kBlue; });
    Texture2D* texture = m_renderer->createTexture(picture);
    ASSERT_NE(texture, nullptr);
    m_renderer->beginFrame(kClearF);
    fill(*m_renderer, kScreen, Color4B(255, 255, 255, 255), texture);
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    texture->release();
    EXPECT_PIXEL(frame, 32, 4, kRed);
    EXPECT_PIXEL(frame, 32, 60, kBlue);
}

class ReadbackTest : public GlTest, public ::testing::WithParamInterface<bool> {};

// Runs once on the screen and once on a render target of the same size; both must hand back the
// same row order.
TEST_P(ReadbackTest, ReadPixelsReturnsRowsFromTheTop) {
    bool intoTarget = GetParam();
    std::unique_ptr<RenderTarget> target;
    m_renderer->beginFrame(kClearF);
    if (intoTarget) {
        target = m_renderer->createRenderTarget(kSize, kSize);
        ASSERT_NE(target, nullptr);
        m_renderer->beginRenderTarget(target.get(), kScreen);
    }
    // Red fills the bottom quarter of the design area, green the left eighth.
    fill(*m_renderer, Rect(0, 0, kSize, 16), kRed);
    // Drawn second, so it covers the red where the two overlap at the bottom left.
    fill(*m_renderer, Rect(0, 0, 8, kSize), kGreen);
    Image image;
    readScreen(image);
    if (intoTarget) m_renderer->endRenderTarget();
    m_renderer->endFrame();
    ASSERT_EQ(image.getWidth(), kSize);
    EXPECT_TRUE(image.isPremultipliedAlpha());
    // The red strip, design y 0 to 16, is image rows 48 to 63. Rows returned from the bottom would
    // put red at row 4 instead, which the next check rules out.
    EXPECT_PIXEL(image, 32, kSize - 4, kRed);
    EXPECT_PIXEL(image, 32, 4, kClear);
    EXPECT_PIXEL(image, 2, 4, kGreen);
    EXPECT_PIXEL(image, 60, 32, kClear);
}

INSTANTIATE_TEST_SUITE_P(ScreenAndTarget, ReadbackTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Target" : "Screen"; });

TEST_F(GlTest, ContextReadFrameMatchesRendererReadPixels) {
    m_renderer->beginFrame(kClearF);
    fill(*m_renderer, Rect(0, 0, kSize, 16), kRed);
    Image fromRenderer;
    readScreen(fromRenderer);
    m_renderer->endFrame();
    Image fromContext;
    // readFrame reads the context's screen without the renderer, after the frame has ended. Both
    // paths must agree on size, row order and every byte.
    ASSERT_TRUE(m_context.readFrame(fromContext));
    // Must hold before the memcmp, which reads that many bytes from both images.
    ASSERT_EQ(fromContext.getDataLength(), fromRenderer.getDataLength());
    EXPECT_EQ(0, std::memcmp(fromContext.getData(), fromRenderer.getData(), fromContext.getDataLength()));
}

// --- render targets ---

TEST_F(GlTest, RenderTargetTextureShowsUpright) {
    auto target = m_renderer->createRenderTarget(16, 16);
    ASSERT_NE(target, nullptr);
    m_renderer->beginRenderTarget(target.get(), Rect(0, 0, 16, 16));
    // Design y 8 to 16 is the upper half of the target. Drawn four times larger on the screen it
    // should cover rows 0 to 31; an upside-down target would show red at row 56. The lower half is
    // never drawn and must come out transparent.
    fill(*m_renderer, Rect(0, 8, 16, 8), kRed);  // top half
    m_renderer->endRenderTarget();
    m_renderer->beginFrame(kClearF);
    fill(*m_renderer, kScreen, Color4B(255, 255, 255, 255), target->texture());
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    EXPECT_PIXEL(frame, 32, 8, kRed);
    EXPECT_PIXEL(frame, 32, 56, kClear);
}

TEST_F(GlTest, TargetDrawnIntoAnotherTargetKeepsBothStrokes) {
    auto first = m_renderer->createRenderTarget(32, 32);
    auto second = m_renderer->createRenderTarget(32, 32);
    ASSERT_TRUE(first && second);
    const Rect area(0, 0, 32, 32);
    m_renderer->beginRenderTarget(first.get(), area);
    fill(*m_renderer, Rect(0, 0, 8, 8), kRed);
    // Nested: the second target is drawn into while the first is still open.
    m_renderer->beginRenderTarget(second.get(), area);
    // The red square was drawn just before the second target opened, so it has to be in the first
    // target's texture by now. If it were still waiting in a batch, it would be missing here or
    // land in the wrong target.
    fill(*m_renderer, area, Color4B(255, 255, 255, 255), first->texture());
    fill(*m_renderer, Rect(20, 20, 8, 8), kGreen);
    Image image;
    ASSERT_TRUE(m_renderer->readPixels(image));
    // Targets close in reverse order: this ends the second, the next call the first.
    m_renderer->endRenderTarget();
    m_renderer->endRenderTarget();
    // The target is 32 high, so design y 4 is row 31 - 4 = 27, and y 24 is row 7.
    EXPECT_PIXEL(image, 4, 27, kRed);
    EXPECT_PIXEL(image, 24, 7, kGreen);
    EXPECT_PIXEL(image, 16, 16, kClear);
}

// Sampling a texture while rendering into it is undefined in GL, so such quads must be dropped.
// Two attempts are made to show that the message is not repeated for each draw.
TEST_F(GlTest, DrawingATargetIntoItselfIsSkippedWithOneLogLine) {
    auto target = m_renderer->createRenderTarget(16, 16);
    ASSERT_NE(target, nullptr);
    LogCapture log;
    m_renderer->beginRenderTarget(target.get(), Rect(0, 0, 16, 16));
    fill(*m_renderer, Rect(0, 0, 16, 16), Color4B(255, 255, 255, 255), target->texture());
    fill(*m_renderer, Rect(0, 0, 16, 16), Color4B(255, 255, 255, 255), target->texture());
    Image image;
    ASSERT_TRUE(m_renderer->readPixels(image));
    m_renderer->endRenderTarget();
    EXPECT_EQ(log.count("quads are skipped"), 1u);
    EXPECT_PIXEL(image, 8, 8, kClear);
}

// --- clipping ---

struct ScissorCase {
    const char* name;
    // Pushed from first to last; the visible area is the overlap of them all.
    std::vector<Rect> nested;
    std::vector<Vec2> shown;   // design points the fill reaches
    std::vector<Vec2> hidden;  // design points that stay clear
};

void PrintTo(const ScissorCase& c, std::ostream* os) {
    *os << c.name;
}

class ScissorTest : public GlTest, public ::testing::WithParamInterface<ScissorCase> {};

// Fills the screen red under the nested scissors, then pops each one and draws a green corner that
// only shows if no clipping is left.
TEST_P(ScissorTest, ClipsToTheIntersection) {
    m_renderer->beginFrame(kClearF);
    for (const Rect& r : GetParam().nested)
        m_renderer->pushScissor(r);
    fill(*m_renderer, kScreen, kRed);
    for (size_t i = 0; i < GetParam().nested.size(); ++i)
        m_renderer->popScissor();
    // After the pops nothing clips.
    fill(*m_renderer, Rect(62, 62, 2, 2), kGreen);
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    for (Vec2 p : GetParam().shown)
        EXPECT_PIXEL(frame, int(p.x), kSize - 1 - int(p.y), kRed);
    for (Vec2 p : GetParam().hidden)
        EXPECT_PIXEL(frame, int(p.x), kSize - 1 - int(p.y), kClear);
    // Design point (63, 63) is the top right pixel, row 0. It lies outside the scissors of every
    // case, so green proves that the pops took effect.
    EXPECT_PIXEL(frame, 63, 0, kGreen);
}

// In NestedIntersect the overlap is 16 to 32 on both axes. Point (20, 20) is inside, (10, 10) is
// only in the first rectangle, (40, 40) only in the second, and (20, 40) fits both in x but not in
// y. Disjoint has an empty overlap, so nothing may be drawn, not even inside either rectangle.
INSTANTIATE_TEST_SUITE_P(
    Rects, ScissorTest,
    ::testing::Values(
        ScissorCase{
            "Single", {Rect(16, 16, 32, 32)}, {Vec2(17, 17), Vec2(46, 46)}, {Vec2(10, 10), Vec2(49, 30)}},
        ScissorCase{"NestedIntersect",
                    {Rect(0, 0, 32, 32), Rect(16, 16, 32, 32)},
                    {Vec2(20, 20)},
                    {Vec2(10, 10), Vec2(40, 40), Vec2(20, 40)}},
        ScissorCase{"Disjoint", {Rect(0, 0, 16, 16), Rect(32, 32, 16, 16)}, {}, {Vec2(8, 8), Vec2(40, 40)}}),
    [](const auto& info) { return std::string(info.param.name); });

class StencilTest : public GlTest, public ::testing::WithParamInterface<bool> {};

// The calls must come in this order: open the mask, draw its shape, switch to content, draw, then
// end. Inverted shows the content outside the shape instead of inside.
TEST_P(StencilTest, DiscMaskShowsContentInsideOrOutside) {
    bool inverted = GetParam();
    Texture2D* disc = discTexture(*m_renderer, 32);
    m_renderer->beginFrame(kBlueF);
    m_renderer->beginStencilMask(inverted);
    Quad mask = quadOver(Rect(16, 16, 32, 32));
    // The alpha test drops the texture's clear corners, so the mask takes the shape of the disc.
    // Without it the whole 32x32 quad would count as mask.
    m_renderer->drawQuads(&mask, 1, disc, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest,
                          0.01f);
    m_renderer->beginStencilContent();
    fill(*m_renderer, kScreen, kRed);
    m_renderer->endStencil();
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    disc->release();
    // The disc's centre, a corner of its square outside the disc, and the screen's corner.
    EXPECT_PIXEL(frame, 32, 32, inverted ? kBlue : kRed);
    // This pixel is about 19 from the centre, beyond the disc's radius of 15 but inside the quad
    // that starts at 16, so it tells a disc mask from a square one.
    EXPECT_PIXEL(frame, 18, 18, inverted ? kRed : kBlue);
    EXPECT_PIXEL(frame, 2, 2, inverted ? kRed : kBlue);
}

INSTANTIATE_TEST_SUITE_P(Masks, StencilTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Inverted" : "Plain"; });

TEST_F(GlTest, NestedStencilsShowOnlyTheirOverlapAndRestoreTheOuterMask) {
    Texture2D* solid = solidTexture(*m_renderer, Color4B(255, 255, 255, 255));
    auto mask = [&](const Rect& r) {
        Quad q = quadOver(r);
        m_renderer->drawQuads(&q, 1, solid, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest,
                              0.01f);
    };
    m_renderer->beginFrame(kClearF);
    m_renderer->beginStencilMask(false);
    mask(Rect(0, 0, 32, kSize));  // left half
    m_renderer->beginStencilContent();
    // Opened inside the outer content, so the inner mask only counts where the outer one already
    // lets pixels through: the top left quarter.
    m_renderer->beginStencilMask(false);
    mask(Rect(0, 32, kSize, 32));  // top half
    m_renderer->beginStencilContent();
    fill(*m_renderer, kScreen, kRed);
    m_renderer->endStencil();
    // Back in the outer mask only.
    fill(*m_renderer, Rect(0, 0, kSize, 8), kGreen);
    m_renderer->endStencil();
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    solid->release();
    EXPECT_PIXEL(frame, 8, 8, kRed);      // top left
    EXPECT_PIXEL(frame, 48, 8, kClear);   // top right
    EXPECT_PIXEL(frame, 8, 40, kClear);   // bottom left, above the green strip
    EXPECT_PIXEL(frame, 8, 60, kGreen);   // green strip, left
    EXPECT_PIXEL(frame, 48, 60, kClear);  // green strip, right: clipped by the outer mask
}

// --- resources ---

TEST_F(GlTest, TextureOutlivingItsRendererIsDetached) {
    Texture2D* texture = solidTexture(*m_renderer, kRed);
    ASSERT_NE(texture->getName(), 0u);
    // Destroys the renderer while the context is still alive. The texture must lose both its GL
    // name and its owner, so that the release below has no dead renderer to call. TearDown resets
    // the pointer again, which does nothing once it is empty.
    m_renderer.reset();
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getOwner(), nullptr);
    texture->release();
}

// An image without pixels and a target of zero width must each give null and exactly one log line.
TEST_F(GlTest, RejectsImagesItCannotUpload) {
    LogCapture log;
    Image empty;
    EXPECT_EQ(m_renderer->createTexture(empty), nullptr);
    EXPECT_EQ(m_renderer->createRenderTarget(0, 16), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

// Three kinds of texture go through one loss: kept has an image to reload from, lost has none, and
// the target gets fresh storage that has to be drawn again.
TEST_F(GlTest, ReloadAfterContextLossDrawsAgain) {
    auto* picture = new Image();
    fillImage(*picture, 4, 4, true, [](int, int) { return kRed; });
    Texture2D* kept = m_renderer->createTexture(*picture);
    kept->setKeptImage(picture);
    // The test gives up its own reference here, so the reload below depends on the pixels
    // remaining available through kept.
    picture->release();
    Texture2D* lost = solidTexture(*m_renderer, kGreen);
    auto target = m_renderer->createRenderTarget(8, 8);
    ASSERT_TRUE(kept && lost && target);

    // A real loss: the old context and every object in it go away.
    m_context.destroy();
    ASSERT_TRUE(m_context.create(kSize, kSize));
    // The renderer still holds the framebuffer name of the destroyed context. It needs the new one
    // before it reloads or draws to the screen.
    m_renderer->setScreenFramebuffer(m_context.framebuffer());
    LogCapture log;
    m_renderer->reloadAfterContextLoss();
    EXPECT_EQ(lost->getName(), 0u);
    EXPECT_NE(target->texture()->getName(), 0u);

    m_renderer->beginRenderTarget(target.get(), Rect(0, 0, 8, 8));
    // Only the target's storage is expected back, not its old picture, so it is filled again
    // before its texture is used.
    fill(*m_renderer, Rect(0, 0, 8, 8), kBlue);
    m_renderer->endRenderTarget();
    m_renderer->beginFrame(kClearF);
    fill(*m_renderer, Rect(0, 0, 32, kSize), Color4B(255, 255, 255, 255), kept);
    fill(*m_renderer, Rect(32, 0, 32, kSize), Color4B(255, 255, 255, 255), lost);
    // Drawn last, over the lower left corner of the red half, so blue at row 60 comes from the
    // target and not from kept.
    fill(*m_renderer, Rect(0, 0, 8, 8), Color4B(255, 255, 255, 255), target->texture());
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    EXPECT_PIXEL(frame, 16, 16, kRed);
    EXPECT_PIXEL(frame, 48, 16, kClear);  // nothing to reload from: skipped, not garbage
    EXPECT_PIXEL(frame, 4, kSize - 4, kBlue);
    // The single line belongs to lost. A second would mean that kept or the target had failed to
    // reload.
    EXPECT_EQ(log.count("quads are skipped"), 1u);
    kept->release();
    lost->release();
}

TEST_F(GlTest, CachedPictureIsReloadedFromItsFileAfterContextLoss) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path root = fs::path(::testing::TempDir()) / ("vf_gl_reload_" + std::to_string(::getpid()));
    fs::create_directories(root);
    Image picture;
    fillImage(picture, 4, 4, false, [](int, int) { return kRed; });
    ASSERT_TRUE(picture.saveToFile((root / "red.png").string(), false));
    FileUtils::getInstance()->setResourceRoot(root.string());
    TextureCache::getInstance()->setRenderer(m_renderer.get());
    // No release follows for this texture, unlike those made with createTexture: the test takes no
    // reference of its own.
    Texture2D* texture = TextureCache::getInstance()->addImage("red.png");
    ASSERT_NE(texture, nullptr);

    m_context.destroy();
    ASSERT_TRUE(m_context.create(kSize, kSize));
    m_renderer->setScreenFramebuffer(m_context.framebuffer());
    // No image was kept for this texture, so its pixels must come from red.png again. The file and
    // the resource root have to stay in place until this call is done.
    m_renderer->reloadAfterContextLoss();
    m_renderer->beginFrame(kBlueF);
    // The background is blue, so red at the centre can only come from the reloaded picture.
    fill(*m_renderer, kScreen, Color4B(255, 255, 255, 255), texture);
    Image frame;
    readScreen(frame);
    m_renderer->endFrame();
    EXPECT_PIXEL(frame, 32, 32, kRed);

    // The cache and the file utilities are shared singletons that outlive this test, while
    // TearDown destroys the renderer. The cache must let go of it first.
    TextureCache::getInstance()->setRenderer(nullptr);
    FileUtils::getInstance()->setResourceRoot("");
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine::test
