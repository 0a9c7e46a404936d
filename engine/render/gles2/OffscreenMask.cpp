/*
 * Clips by compositing: one render target holds the mask's coverage, a second the content, and the
 * last step scales the content by the mask's alpha before laying it over the surface that was open
 * before. Calls go beginMask, beginContent, end, since the last two each close the target pass
 * that the previous one opened. The pair of targets is kept for reuse while the pixel size stays
 * the same.
 */
#include "engine/render/gles2/OffscreenMask.h"

namespace engine::detail {

bool OffscreenMask::beginMask(Renderer& renderer, int pixelWidth, int pixelHeight, const Rect& designArea) {
    const auto fits = [&](const std::unique_ptr<RenderTarget>& target) {
        return target && target->pixelWidth() == pixelWidth && target->pixelHeight() == pixelHeight;
    };
    if (!fits(m_mask) || !fits(m_content)) {
        release();
        m_mask = renderer.createRenderTarget(pixelWidth, pixelHeight);
        m_content = renderer.createRenderTarget(pixelWidth, pixelHeight);
        if (!m_mask || !m_content) {
            release();
            return false;
        }
    }
    m_area = designArea;
    renderer.beginRenderTarget(m_mask.get(), m_area);
    renderer.clearRenderTarget(Color4F(1.f, 1.f, 1.f, 1.f));
    return true;
}

void OffscreenMask::beginContent(Renderer& renderer) {
    renderer.endRenderTarget();
    renderer.beginRenderTarget(m_content.get(), m_area);
    renderer.clearRenderTarget(Color4F(0.f, 0.f, 0.f, 0.f));
}

// With a zero source factor the mask quad adds no colour and only scales the content: mask alpha 0
// gives 1 - 0 = 1 and keeps it, or 0 when inverted.
void OffscreenMask::end(Renderer& renderer, bool inverted) {
    // The mask's alpha is 1 outside the mask and 0 inside: the content keeps what it should show.
    drawWhole(renderer, *m_mask,
              {BlendFunc::kZero, inverted ? BlendFunc::kSrcAlpha : BlendFunc::kOneMinusSrcAlpha});
    // The cut needs the content target open; drawing its texture needs it closed.
    renderer.endRenderTarget();
    drawWhole(renderer, *m_content, BlendFunc::alphaPremultiplied());
}

void OffscreenMask::release() {
    m_mask.reset();
    m_content.reset();
}

void OffscreenMask::drawWhole(Renderer& renderer, RenderTarget& target, const BlendFunc& blend) {
    // Target textures keep their rows from the top: v = 0 is the top edge.
    Quad quad;
    quad.bl = {Vec2(m_area.getMinX(), m_area.getMinY()), Color4B(), 0.f, 1.f};
    quad.br = {Vec2(m_area.getMaxX(), m_area.getMinY()), Color4B(), 1.f, 1.f};
    quad.tl = {Vec2(m_area.getMinX(), m_area.getMaxY()), Color4B(), 0.f, 0.f};
    quad.tr = {Vec2(m_area.getMaxX(), m_area.getMaxY()), Color4B(), 1.f, 0.f};
    renderer.drawQuads(&quad, 1, target.texture(), blend, ShaderKind::TextureColor, 0.f);
    renderer.flush();
}

}  // namespace engine::detail
