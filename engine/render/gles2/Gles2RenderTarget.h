#pragma once

#include <GLES2/gl2.h>

#include "engine/render/Renderer.h"

namespace engine {
class Gles2Renderer;
}

namespace engine::detail {

// A framebuffer object with one RGBA8 colour texture. The renderer re-creates both after a lost
// context; a target that outlives its renderer is detached and frees nothing.
class Gles2RenderTarget : public RenderTarget {
public:
    Gles2RenderTarget(Gles2Renderer* renderer, Texture2D* texture, GLuint framebuffer);
    ~Gles2RenderTarget() override;

    int pixelWidth() const override;
    int pixelHeight() const override;
    Texture2D* texture() const override { return m_texture; }

    GLuint framebuffer() const { return m_framebuffer; }
    void setFramebuffer(GLuint framebuffer) { m_framebuffer = framebuffer; }
    void detach();

private:
    Gles2Renderer* m_renderer;
    Texture2D* m_texture;
    GLuint m_framebuffer;
};

}  // namespace engine::detail
