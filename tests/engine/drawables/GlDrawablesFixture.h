#pragma once

#include <gtest/gtest.h>

#include "DrawablesTestSupport.h"
#include "engine/nodes/Node.h"
#include "render/GlTestFixture.h"

namespace engine::test {

// The 64 x 64 offscreen screen (one design unit per pixel) with pictures in a temporary resource root,
// and the director and texture cache drawing through its renderer.
class GlDrawablesTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_stage.useRenderer(m_renderer.get());
    }
    void TearDown() override {
        // Nodes and cached textures go while their renderer still lives.
        AutoreleasePool::getInstance().clear();
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().clear();
        m_stage.useRenderer(nullptr);
        GlTest::TearDown();
    }

    // Draws one frame of `root` on a transparent screen and reads it back.
    void drawScreen(Node* root, Image& out, const Color4F& clear = Color4F(0, 0, 0, 0)) {
        m_renderer->beginFrame(clear);
        root->visit(m_renderer.get(), AffineTransform::identity());
        m_renderer->endFrame();
        readScreen(out);
    }

    PictureStage m_stage{"vf_drawables_gl"};
};

}  // namespace engine::test
