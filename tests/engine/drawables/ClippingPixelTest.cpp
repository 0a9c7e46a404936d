#include <gtest/gtest.h>

#include "GlDrawablesFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

namespace engine::test {
namespace {

// The climbing game's darkness: a green scene under a black layer inside an inverted clipping node
// whose stencil is an opaque disc (radius 12) on a transparent 32 x 32 ground, centred on (32, 32).
// With threshold 0.01 the black shows everywhere except the disc, also in the stencil's clear corners.
TEST_F(GlDrawablesTest, InvertedDiscStencilShowsTheSceneOnlyInsideTheDisc) {
    m_stage.write("torch.png", 32, 32, [](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - 16.f;
        const float dy = static_cast<float>(y) + 0.5f - 16.f;
        return dx * dx + dy * dy <= 144.f ? kWhite : kClear;
    });
    Node* root = Node::create();
    root->addChild(LayerColor::create(kGreen, 64, 64));
    Sprite* torch = Sprite::create("torch.png");
    ASSERT_NE(torch, nullptr);
    torch->setPosition(32, 32);
    ClippingNode* darkness = ClippingNode::create(torch);
    darkness->setInverted(true);
    darkness->setAlphaThreshold(0.01f);
    darkness->addChild(LayerColor::create(kBlack, 64, 64));
    root->addChild(darkness);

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

}  // namespace
}  // namespace engine::test
