/*
 * Stands in for a real renderer by keeping draw data in memory, where a test reads it back after
 * nodes have drawn. Frame, scissor and stencil calls update counters and flags beside the list of
 * quads, so a draw can be related to the state around it. Calls that would need a graphics device
 * do nothing or report failure through null or false.
 */
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace vftest {

// A renderer that keeps every quad handed to it, for tests that check what nodes draw (geometry,
// premultiplied colours, order). It has no textures: whiteTexture() is null and creating or
// updating a texture fails.
class RecordingRenderer : public engine::Renderer {
public:
    // The quad and blend are copies, but the texture is a borrowed pointer that is not retained
    // here, so it may be followed only while its owner keeps it alive.
    struct QuadDraw {
        engine::Quad quad;
        engine::Texture2D* texture = nullptr;
        engine::BlendFunc blend;
        int frame = 0;  // frames begun before this draw, minus one
    };

    void setViewport(int pixelWidth, int pixelHeight, const engine::Rect& designArea) override;
    void beginFrame(const engine::Color4F& clearColor) override;
    void endFrame() override { ++m_framesEnded; }
    void flush() override {}
    const engine::RenderStats& stats() const override { return m_stats; }

    // Code under test must cope with null here, as it would after a failed upload.
    engine::Texture2D* createTexture(const engine::Image&) override { return nullptr; }
    bool updateTexture(engine::Texture2D*, const engine::Image&) override { return false; }
    engine::Texture2D* whiteTexture() override { return nullptr; }
    void setTextureAntiAlias(engine::Texture2D*, bool) override {}
    void reloadAfterContextLoss() override {}

    // One call may carry several quads sharing a texture and blend. QuadDraw has no field for the
    // shader or the alpha threshold, so tests cannot check those through quads().
    void drawQuads(const engine::Quad* quads, size_t count, engine::Texture2D* texture,
                   const engine::BlendFunc& blend, engine::ShaderKind shader, float alphaThreshold) override;
    void drawTriangles(const engine::V2F_C4B_T2F*, size_t, const uint16_t*, size_t indexCount,
                       engine::Texture2D*, const engine::BlendFunc&) override;

    void pushScissor(const engine::Rect& rect) override;
    // Lowers the depth only; the rectangle stays in the list of pushed scissors.
    void popScissor() override { --m_scissorDepth; }
    // True from here until the content or the end of the stencil begins. It is one flag and not a
    // depth, so a nested mask that ends also clears it for the outer one.
    void beginStencilMask(bool) override { m_drawingMask = true; }
    void beginStencilContent() override { m_drawingMask = false; }
    void endStencil() override { m_drawingMask = false; }
    bool drawsStencilMask() const override { return m_drawingMask; }

    std::unique_ptr<engine::RenderTarget> createRenderTarget(int, int) override { return nullptr; }
    void beginRenderTarget(engine::RenderTarget*, const engine::Rect&) override {}
    void clearRenderTarget(const engine::Color4F&) override {}
    void endRenderTarget() override {}
    bool readPixels(engine::Image&) override { return false; }

    // Refers to the live list, so copy it before clearQuads() if the earlier draws are still
    // needed.
    const std::vector<QuadDraw>& quads() const { return m_quads; }
    // Empties the quads alone: frame counts, pushed scissors and the count of quads inside
    // scissors carry on, so compare those with values taken beforehand.
    void clearQuads() { m_quads.clear(); }
    int framesBegun() const { return m_framesBegun; }
    int framesEnded() const { return m_framesEnded; }
    int viewportWidth() const { return m_viewportWidth; }
    int viewportHeight() const { return m_viewportHeight; }
    const engine::Rect& designArea() const { return m_designArea; }
    const engine::Color4F& clearColor() const { return m_clearColor; }
    // Every scissor pushed so far, and how many are open now.
    const std::vector<engine::Rect>& scissorsPushed() const { return m_scissors; }
    // Back at 0 once every push has had its pop; two pushes and one pop leave 1.
    int scissorDepth() const { return m_scissorDepth; }
    // Quads drawn while a scissor was open.
    size_t quadsInsideScissors() const { return m_quadsInsideScissors; }

private:
    std::vector<QuadDraw> m_quads;
    engine::RenderStats m_stats;
    engine::Rect m_designArea;
    engine::Color4F m_clearColor;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    int m_framesBegun = 0;
    int m_framesEnded = 0;
    std::vector<engine::Rect> m_scissors;
    int m_scissorDepth = 0;
    size_t m_quadsInsideScissors = 0;
    bool m_drawingMask = false;
};

}  // namespace vftest
