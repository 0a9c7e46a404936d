/*
 * Checks that a renderer without a GPU batches, records and complains as its callers expect. A
 * test draws between beginFrame and endFrame, then reads the result from stats() and
 * recordedCalls(), which the next beginFrame clears. The batch sequences and expected counts come
 * from a shared table, and the tables for malformed meshes and unbalanced calls sit beside their
 * tests. Where a fault is provoked, a LogCapture is set up before it, so that the log line can be
 * counted. Later tests cover textures and targets destroyed after their renderer or while still in
 * use.
 */
#include "engine/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include "BatchCases.h"
#include "RenderTestSupport.h"
#include "engine/render/Texture2D.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// Makes an opaque white texture for tests where only the identity or size of the texture matters.
// The caller owns the result and must release it.
Texture2D* fakeTexture(Renderer& renderer, int width = 4, int height = 4) {
    Image image;
    fillImage(image, width, height, true, [](int, int) { return Color4B(255, 255, 255, 255); });
    return renderer.createTexture(image);
}

class NullBatchTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(NullBatchTest, CountsLikeTheGles2Batcher) {
    NullRenderer renderer;
    Texture2D* a = fakeTexture(renderer);
    Texture2D* b = fakeTexture(renderer);
    renderer.beginFrame(Color4F());
    // Two distinct textures let a sequence force a texture change; the case itself issues the
    // draws, inside the frame opened here.
    GetParam().run(renderer, a, b);
    renderer.endFrame();
    const RenderStats& stats = renderer.stats();
    EXPECT_EQ(stats.drawCalls, GetParam().expected.drawCalls);
    EXPECT_EQ(stats.quads, GetParam().expected.quads);
    EXPECT_EQ(stats.vertices, GetParam().expected.vertices);
    EXPECT_EQ(stats.textureBinds, GetParam().expected.textureBinds);
    // The record must agree with the counter: one entry for each counted draw call.
    EXPECT_EQ(renderer.recordedCalls().size(), GetParam().expected.drawCalls);
    a->release();
    b->release();
}

INSTANTIATE_TEST_SUITE_P(Sequences, NullBatchTest, ::testing::ValuesIn(kBatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NullRendererTest, RecordsEachCallWithItsState) {
    NullRenderer renderer;
    Texture2D* a = fakeTexture(renderer);
    renderer.beginFrame(Color4F());
    drawOne(renderer, a);
    drawOne(renderer, a);
    // The first two draws share texture, blend and shader and so merge into one call of two quads.
    // This one changes blend and shader, which starts a second call, hence the size of 2 below.
    drawOne(renderer, a, BlendFunc::additive(), ShaderKind::TextureAlphaTest, 0.25f);
    renderer.endFrame();
    const auto& calls = renderer.recordedCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, a->getName());
    EXPECT_EQ(calls[0].quads, 2u);
    EXPECT_EQ(calls[0].blend, BlendFunc::alphaPremultiplied());
    EXPECT_EQ(calls[1].blend, BlendFunc::additive());
    EXPECT_EQ(calls[1].shader, ShaderKind::TextureAlphaTest);
    EXPECT_FLOAT_EQ(calls[1].alphaThreshold, 0.25f);
    // A new frame starts the counters and the record afresh.
    renderer.beginFrame(Color4F());
    EXPECT_EQ(renderer.stats().drawCalls, 0u);
    EXPECT_TRUE(renderer.recordedCalls().empty());
    renderer.endFrame();
    // The frame count runs on across frames, unlike the counters and the record, which beginFrame
    // clears.
    EXPECT_EQ(renderer.framesDrawn(), 2u);
    a->release();
}

TEST(NullRendererTest, InvalidBlendFactorsFallBackWithOneLogLine) {
    NullRenderer renderer;
    LogCapture log;
    renderer.beginFrame(Color4F());
    // One pair is bad in its first factor, the other in its second. Both fall back to the same
    // premultiplied blend, so the two quads end up in one recorded call, and the complaint appears
    // once rather than once per draw.
    drawOne(renderer, nullptr, BlendFunc{0x1234, BlendFunc::kOne});
    drawOne(renderer, nullptr, BlendFunc{BlendFunc::kOne, 0x0308});  // saturate is a source factor only
    renderer.endFrame();
    ASSERT_EQ(renderer.recordedCalls().size(), 1u);
    EXPECT_EQ(renderer.recordedCalls()[0].blend, BlendFunc::alphaPremultiplied());
    EXPECT_EQ(log.count("invalid blend factors"), 1u);
}

struct BadMesh {
    const char* name;
    // When false the test passes a null vertex pointer, still with a vertex count of 3.
    bool withVertices;
    std::vector<uint16_t> indices;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failure would not show the case by name.
void PrintTo(const BadMesh& c, std::ostream* os) {
    *os << c.name;
}

class MalformedMeshTest : public ::testing::TestWithParam<BadMesh> {};

TEST_P(MalformedMeshTest, IsSkippedWithALogLine) {
    NullRenderer renderer;
    // Three vertices make 0 to 2 the valid indices, so the index 3 in the first case is just past
    // the end.
    V2F_C4B_T2F vertices[3];
    LogCapture log;
    renderer.beginFrame(Color4F());
    renderer.drawTriangles(GetParam().withVertices ? vertices : nullptr, 3, GetParam().indices.data(),
                           GetParam().indices.size(), nullptr, BlendFunc::alphaPremultiplied());
    renderer.endFrame();
    EXPECT_EQ(renderer.stats().drawCalls, 0u);
    EXPECT_EQ(log.count("drawTriangles"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Meshes, MalformedMeshTest,
                         ::testing::Values(BadMesh{"IndexPastTheVertices", true, {0, 1, 3}},
                                           BadMesh{"NotWholeTriangles", true, {0, 1}},
                                           BadMesh{"NoVertices", false, {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Unbalanced {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // with a capture would not convert.
    void (*call)(Renderer&);
};
void PrintTo(const Unbalanced& c, std::ostream* os) {
    *os << c.name;
}

class UnbalancedCallTest : public ::testing::TestWithParam<Unbalanced> {};

TEST_P(UnbalancedCallTest, IsLoggedAndIgnored) {
    NullRenderer renderer;
    LogCapture log;
    renderer.beginFrame(Color4F());
    GetParam().call(renderer);
    // Counts every captured line, not just a matching one, so a second complaint of any kind fails
    // the test.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(renderer.scissorDepth(), 0u);
    EXPECT_EQ(renderer.stencilDepth(), 0u);
    EXPECT_EQ(renderer.renderTargetDepth(), 0u);
    renderer.endFrame();
    // endFrame must add nothing: the ignored call has left no scissor, stencil or target open for
    // it to report.
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UnbalancedCallTest,
    ::testing::Values(Unbalanced{"PopScissor", [](Renderer& r) { r.popScissor(); }},
                      Unbalanced{"StencilContent", [](Renderer& r) { r.beginStencilContent(); }},
                      Unbalanced{"EndStencil", [](Renderer& r) { r.endStencil(); }},
                      Unbalanced{"EndRenderTarget", [](Renderer& r) { r.endRenderTarget(); }},
                      Unbalanced{"NullTarget", [](Renderer& r) { r.beginRenderTarget(nullptr, Rect()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NullRendererTest, ReadPixelsGivesATransparentImageOfTheCurrentTarget) {
    NullRenderer renderer;
    Image image;
    EXPECT_FALSE(renderer.readPixels(image));  // no viewport yet
    // The image takes its size from the 40x30 given first, not from the 400x300 rectangle.
    renderer.setViewport(40, 30, Rect(0, 0, 400, 300));
    ASSERT_TRUE(renderer.readPixels(image));
    EXPECT_EQ(image.getWidth(), 40);
    EXPECT_EQ(image.getHeight(), 30);
    auto target = renderer.createRenderTarget(8, 6);
    renderer.beginRenderTarget(target.get(), Rect(0, 0, 8, 6));
    // Read before endRenderTarget, while the 8x6 target is still current; afterwards the size
    // would no longer be that of the target.
    ASSERT_TRUE(renderer.readPixels(image));
    renderer.endRenderTarget();
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.getHeight(), 6);
    // A tolerance of 0 asks for exactly transparent black.
    EXPECT_TRUE(closeTo(pixelAt(image, 3, 3), Color4B(0, 0, 0, 0), 0));
}

TEST(NullRendererTest, TexturesAndTargetsMayOutliveTheRenderer) {
    auto renderer = std::make_unique<NullRenderer>();
    Texture2D* texture = fakeTexture(*renderer, 5, 7);
    auto target = renderer->createRenderTarget(8, 8);
    Texture2D* shown = target->texture();
    shown->retain();  // as a sprite showing the target would
    EXPECT_NE(texture->getName(), 0u);
    // The renderer goes first, while the texture, the target and the extra reference are still
    // held. The texture loses its name but keeps its size, and the three releases below must work
    // without a renderer.
    renderer.reset();
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    target.reset();
    shown->release();
    texture->release();
}

TEST(NullRendererTest, DestroyingATargetWhileDrawnIntoClosesIt) {
    NullRenderer renderer;
    auto target = renderer.createRenderTarget(8, 8);
    LogCapture log;
    renderer.beginRenderTarget(target.get(), Rect(0, 0, 8, 8));
    // There is no endRenderTarget: destroying the target has to close it, or the renderer would be
    // left with a depth of 1 and a pointer to a dead target.
    target.reset();
    EXPECT_EQ(renderer.renderTargetDepth(), 0u);
    EXPECT_EQ(log.count("destroyed while drawn into"), 1u);
}

}  // namespace
}  // namespace engine::test
