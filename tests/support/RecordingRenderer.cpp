/*
 * Stores quads and scissor rectangles in memory and counts draws instead of rendering. The
 * statistics start again with each beginFrame, while the recorded quads and scissors pile up
 * across frames.
 */
#include "support/RecordingRenderer.h"

namespace vftest {

void RecordingRenderer::setViewport(int pixelWidth, int pixelHeight, const engine::Rect& designArea) {
    m_viewportWidth = pixelWidth;
    m_viewportHeight = pixelHeight;
    m_designArea = designArea;
}

void RecordingRenderer::beginFrame(const engine::Color4F& clearColor) {
    m_clearColor = clearColor;
    m_stats = {};
    ++m_framesBegun;
}

void RecordingRenderer::drawQuads(const engine::Quad* quads, size_t count, engine::Texture2D* texture,
                                  const engine::BlendFunc& blend, engine::ShaderKind, float) {
    // The first beginFrame raises the counter to 1, so its quads get frame 0; quads drawn before
    // it get -1.
    for (size_t i = 0; i < count; ++i)
        m_quads.push_back({quads[i], texture, blend, m_framesBegun - 1});
    if (m_scissorDepth > 0) m_quadsInsideScissors += count;
    ++m_stats.drawCalls;
    m_stats.quads += static_cast<uint32_t>(count);
    m_stats.vertices += static_cast<uint32_t>(count * 4);
}

// Triangles only add to the draw call and vertex counts; they appear neither in quads() nor in
// quadsInsideScissors().
void RecordingRenderer::drawTriangles(const engine::V2F_C4B_T2F*, size_t vertexCount, const uint16_t*, size_t,
                                      engine::Texture2D*, const engine::BlendFunc&) {
    ++m_stats.drawCalls;
    m_stats.vertices += static_cast<uint32_t>(vertexCount);
}

void RecordingRenderer::pushScissor(const engine::Rect& rect) {
    m_scissors.push_back(rect);
    ++m_scissorDepth;
}

}  // namespace vftest
