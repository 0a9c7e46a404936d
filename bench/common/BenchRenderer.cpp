/*
 * Builds a renderer of the requested kind, hands it to the director, and on destruction takes
 * scenes, renderer and context down in that order.
 */
#include "common/BenchRenderer.h"

#include <cstdio>

#include "common/Motion.h"
#include "engine/core/Director.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "engine/render/null/NullRenderer.h"

namespace vfbench {

// Any kind other than "gles2" gives the null renderer. A failed return destroys the half-built
// object, so the director is reset in that case too.
std::unique_ptr<BenchRenderer> BenchRenderer::create(const std::string& kind) {
    std::unique_ptr<BenchRenderer> bench(new BenchRenderer());
    if (kind == "gles2") {
        bench->m_context = std::make_unique<engine::EglOffscreenContext>();
        if (!bench->m_context->create(kScreenWidth, kScreenHeight)) {
            std::fprintf(stderr, "no offscreen GLES2 context: %s\n", bench->m_context->lastError().c_str());
            return nullptr;
        }
        bench->m_renderer = engine::Gles2Renderer::create(bench->m_context->framebuffer());
        if (!bench->m_renderer) return nullptr;
    } else {
        bench->m_renderer = std::make_unique<engine::NullRenderer>();
    }
    engine::Director::getInstance()->setRenderer(bench->m_renderer.get());
    return bench;
}

BenchRenderer::~BenchRenderer() {
    // Scenes hold textures of this renderer; they go first, while its context is current.
    engine::Director::getInstance()->reset();
    m_renderer.reset();
    m_context.reset();
}

void BenchRenderer::finishFrame() {
    // Only the GLES2 kind has a context; for the null renderer there is nothing to wait for.
    if (m_context) glFinish();
}

}  // namespace vfbench
