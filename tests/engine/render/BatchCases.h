/*
 * Drawing sequences paired with the exact counters a renderer must report after running them. The
 * sequences draw through the Renderer interface alone, so one table can serve several backends. A
 * quad joins the open batch while texture, blend function and shader state stay the same. The
 * cases vary one of these, overfill a batch, or change scissor, stencil or render target state,
 * and expect a new draw call at each break.
 */
#pragma once

#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::test {

// A drawing sequence and the counters both backends must report for it, so the null renderer is
// held to the GLES2 renderer's batching.
struct BatchCase {
    const char* name;
    void (*run)(Renderer& renderer, Texture2D* a, Texture2D* b);
    // Values stand in the order draw calls, quads, vertices, texture binds. In TrianglesDrawAlone
    // the mesh adds a draw call and 3 vertices but no quad, which gives {3, 2, 4 + 3 + 4 = 11, 1}.
    RenderStats expected;
};

inline void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

// Submits a single quad per call, so any joining a case expects has to happen across calls.
inline void drawOne(Renderer& r, Texture2D* t, BlendFunc blend = BlendFunc::alphaPremultiplied(),
                    ShaderKind shader = ShaderKind::TextureColor, float threshold = 0.f) {
    Quad q = quadOver(Rect(0, 0, 8, 8));
    r.drawQuads(&q, 1, t, blend, shader, threshold);
}

inline const BatchCase kBatchCases[] = {
    {"SameTextureJoins",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         for (int i = 0; i < 500; ++i)
             drawOne(r, a);
     },
     {1, 500, 2000, 1}},
    {"AlternatingTexturesSplit",
     [](Renderer& r, Texture2D* a, Texture2D* b) {
         for (int i = 0; i < 10; ++i)
             drawOne(r, i % 2 ? b : a);
     },
     {10, 10, 40, 10}},
    {"BlendChangeSplits",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         drawOne(r, a);
         drawOne(r, a, BlendFunc::additive());
         drawOne(r, a);
     },
     {3, 3, 12, 1}},
    {"ThresholdSplitsOnlyTheAlphaTest",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         // The first two share threshold 0.1 and join, 0.5 opens a second batch and the shader
         // change a third. The last two join despite 0.3 and 0.7.
         drawOne(r, a, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest, 0.1f);
         drawOne(r, a, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest, 0.1f);
         drawOne(r, a, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest, 0.5f);
         drawOne(r, a, BlendFunc::alphaPremultiplied(), ShaderKind::TextureColor, 0.3f);
         drawOne(r, a, BlendFunc::alphaPremultiplied(), ShaderKind::TextureColor, 0.7f);
     },
     {3, 5, 20, 1}},
    {"SplitsPastTheBatchLimit",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         // At 16383 quads a batch this goes out as 16383 + 3617, and the second draw needs no new
         // bind.
         std::vector<Quad> quads(20000, quadOver(Rect(0, 0, 4, 4)));
         r.drawQuads(quads.data(), quads.size(), a, BlendFunc::alphaPremultiplied());
     },
     {2, 20000, 80000, 1}},
    {"ScissorFlushes",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         drawOne(r, a);
         r.pushScissor(Rect(0, 0, 16, 16));
         drawOne(r, a);
         r.popScissor();
         drawOne(r, a);
     },
     {3, 3, 12, 1}},
    {"StencilFlushes",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         drawOne(r, a);
         r.beginStencilMask(false);
         drawOne(r, a, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest, 0.01f);
         r.beginStencilContent();
         drawOne(r, a);
         r.endStencil();
         drawOne(r, a);
     },
     {4, 4, 16, 1}},
    {"TrianglesDrawAlone",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         V2F_C4B_T2F fan[3] = {{Vec2(0, 0), {}, 0, 0}, {Vec2(8, 0), {}, 1, 0}, {Vec2(0, 8), {}, 0, 1}};
         const uint16_t indices[3] = {0, 1, 2};
         drawOne(r, a);
         r.drawTriangles(fan, 3, indices, 3, a, BlendFunc::alphaPremultiplied());
         drawOne(r, a);
     },
     {3, 2, 11, 1}},
    {"NoTextureDrawsWhite",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         // Null counts as one texture of its own: these two join, and the switch to a costs the
         // second bind.
         drawOne(r, nullptr);
         drawOne(r, nullptr);
         drawOne(r, a);
     },
     {2, 3, 12, 2}},
    {"RenderTargetFlushes",
     [](Renderer& r, Texture2D* a, Texture2D*) {
         std::unique_ptr<RenderTarget> target = r.createRenderTarget(8, 8);
         drawOne(r, a);
         r.beginRenderTarget(target.get(), Rect(0, 0, 8, 8));
         drawOne(r, a);
         r.endRenderTarget();
         drawOne(r, a);
     },
     {3, 3, 12, 1}},
};

}  // namespace engine::test
