#include <gtest/gtest.h>

#include "GlDrawablesFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

namespace engine::test {
namespace {

// Each case on both screens a phone may give: with a stencil buffer, and from an EGL config that asked
// for none (the clipping then goes through offscreen masks).
struct ScreenCase {
    const char* name;
    bool stencil;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class ClippingPixelTest : public GlDrawablesTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        GlDrawablesTest::SetUp();
        if (IsSkipped() || HasFatalFailure() || GetParam().stencil) return;
        // A screen of colour only, drawn by a renderer of its own.
        glGenTextures(1, &m_colour);
        glBindTexture(GL_TEXTURE_2D, m_colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &m_screen);
        glBindFramebuffer(GL_FRAMEBUFFER, m_screen);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        m_stage.useRenderer(nullptr);
        m_renderer = Gles2Renderer::create(m_screen);
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->setViewport(kSize, kSize, Rect(0, 0, kSize, kSize));
        m_stage.useRenderer(m_renderer.get());
        ASSERT_EQ(m_renderer->screenStencilBits(), 0);
    }
    void TearDown() override {
        if (m_screen) glDeleteFramebuffers(1, &m_screen);
        if (m_colour) glDeleteTextures(1, &m_colour);
        GlDrawablesTest::TearDown();
    }

    // A green scene under a black layer inside a clipping node whose stencil is an opaque disc (radius
    // 12) on a transparent 32 x 32 ground, centred on (32, 32), with alpha threshold 0.01.
    Node* discScene(bool inverted) {
        m_stage.write("torch.png", 32, 32, [](int x, int y) {
            const float dx = static_cast<float>(x) + 0.5f - 16.f;
            const float dy = static_cast<float>(y) + 0.5f - 16.f;
            return dx * dx + dy * dy <= 144.f ? kWhite : kClear;
        });
        Node* root = Node::create();
        root->addChild(LayerColor::create(kGreen, 64, 64));
        Sprite* torch = Sprite::create("torch.png");
        if (!torch) return nullptr;
        torch->setPosition(32, 32);
        ClippingNode* darkness = ClippingNode::create(torch);
        darkness->setInverted(inverted);
        darkness->setAlphaThreshold(0.01f);
        darkness->addChild(LayerColor::create(kBlack, 64, 64));
        root->addChild(darkness);
        return root;
    }

    GLuint m_colour = 0;
    GLuint m_screen = 0;
};

// The climbing game's darkness: with the clipping node inverted the black shows everywhere except the
// disc, also in the stencil's clear corners.
TEST_P(ClippingPixelTest, InvertedDiscStencilShowsTheSceneOnlyInsideTheDisc) {
    Node* root = discScene(true);
    ASSERT_NE(root, nullptr);
    Image screen;
    drawScreen(root, screen);
    expectProbes(screen, {
                             // Inside the disc: the scene.
                             {32, 32, kGreen},
                             {40, 32, kGreen},
                             {32, 24, kGreen},
                             // The stencil's transparent corners and everything beyond it: dark.
                             {18, 18, kBlack},
                             {45, 45, kBlack},
                             {46, 32, kBlack},
                             {2, 2, kBlack},
                             {61, 61, kBlack},
                         });
}

TEST_P(ClippingPixelTest, DiscStencilShowsTheContentOnlyInsideTheDisc) {
    Node* root = discScene(false);
    ASSERT_NE(root, nullptr);
    Image screen;
    drawScreen(root, screen);
    expectProbes(screen, {
                             {32, 32, kBlack},
                             {40, 32, kBlack},
                             {32, 24, kBlack},
                             {18, 18, kGreen},
                             {46, 32, kGreen},
                             {2, 2, kGreen},
                             {61, 61, kGreen},
                         });
}

// A second frame clips the same: the offscreen masks are kept and cleared, not left over.
TEST_P(ClippingPixelTest, TheNextFrameClipsAgainAfterTheTorchMoves) {
    Node* root = discScene(true);
    ASSERT_NE(root, nullptr);
    Image screen;
    drawScreen(root, screen);
    Node* darkness = root->getChildren().back();
    static_cast<ClippingNode*>(darkness)->getStencil()->setPosition(16, 16);
    drawScreen(root, screen);
    expectProbes(screen, {{16, 16, kGreen}, {20, 12, kGreen}, {32, 32, kBlack}, {45, 45, kBlack}});
}

INSTANTIATE_TEST_SUITE_P(Screens, ClippingPixelTest,
                         testing::Values(ScreenCase{"WithAStencilBuffer", true},
                                         ScreenCase{"WithoutAStencilBuffer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
