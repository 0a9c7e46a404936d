#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"

namespace engine::test {

// A 64x64 offscreen screen whose design area maps one unit to one pixel. Skips (with the reason) on
// a machine without EGL.
class GlTest : public ::testing::Test {
public:
    static constexpr int kSize = 64;

protected:
    void SetUp() override {
        if (!m_context.create(kSize, kSize)) GTEST_SKIP() << m_context.lastError();
        m_renderer = Gles2Renderer::create(m_context.framebuffer());
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->setViewport(kSize, kSize, Rect(0, 0, kSize, kSize));
    }
    void TearDown() override {
        m_renderer.reset();
        m_context.destroy();
    }

    void readScreen(Image& out) { ASSERT_TRUE(m_renderer->readPixels(out)); }

    EglOffscreenContext m_context;
    std::unique_ptr<Gles2Renderer> m_renderer;
};

}  // namespace engine::test
