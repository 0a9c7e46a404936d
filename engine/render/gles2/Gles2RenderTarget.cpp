#include "engine/render/gles2/Gles2RenderTarget.h"

#include "engine/render/Texture2D.h"
#include "engine/render/gles2/Gles2Renderer.h"

namespace engine::detail {

Gles2RenderTarget::Gles2RenderTarget(Gles2Renderer* renderer, Texture2D* texture, GLuint framebuffer)
    : m_renderer(renderer), m_texture(texture), m_framebuffer(framebuffer) {}

Gles2RenderTarget::~Gles2RenderTarget() {
    if (m_renderer) m_renderer->targetDestroyed(this);
    // Sprites may still show the texture; it frees its own name when the last holder lets go.
    m_texture->release();
}

int Gles2RenderTarget::pixelWidth() const {
    return m_texture->getPixelsWide();
}
int Gles2RenderTarget::pixelHeight() const {
    return m_texture->getPixelsHigh();
}

void Gles2RenderTarget::detach() {
    m_renderer = nullptr;
    m_framebuffer = 0;
}

}  // namespace engine::detail
