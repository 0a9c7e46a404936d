/*
 * Draws a single node per case through the null renderer and compares the pixels it filled with
 * what the case expects. Each test builds its node with the case's blend and hands it to fill(),
 * which applies the opacity, runs a whole frame and returns the renderer's count. A colour layer
 * and a sprite go through the same table, so both must skip or keep a draw by the same rules.
 */
#include <gtest/gtest.h>

#include <string>

#include "DrawablesTestSupport.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/null/NullRenderer.h"

namespace engine::test {
namespace {

// A node is fully transparent when its displayed opacity is 0: on its own, or through a parent that
// passes its opacity down.
struct TransparentCase {
    const char* name;
    uint8_t opacity;
    BlendFunc blend;
    bool inMask;  // drawn as a stencil mask
    bool throughParent;
    bool drawn;
};
void PrintTo(const TransparentCase& c, std::ostream* os) {
    *os << c.name;
}

class TransparentDrawTest : public ::testing::TestWithParam<TransparentCase> {
protected:
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        m_renderer.setViewport(1024, 768, Rect(0.f, 0.f, 1024.f, 768.f));
    }

    // The pixels filled by drawing `node` as the case says.
    double fill(Node* node) {
        const TransparentCase& c = GetParam();
        Node* parent = Node::create();
        parent->addChild(node);
        // The opacity goes to one node only. Through the parent, the node's own opacity is left
        // alone, so nothing but the cascade can make it transparent.
        if (c.throughParent) {
            parent->setCascadeOpacityEnabled(true);
            parent->setOpacity(c.opacity);
        } else {
            node->setOpacity(c.opacity);
        }
        m_renderer.beginFrame(Color4F());
        // The mask is open during the visit alone. Content and end follow with no draw between
        // them, so the count comes from the mask draw.
        if (c.inMask) m_renderer.beginStencilMask(false);
        parent->visit(&m_renderer, AffineTransform::identity());
        if (c.inMask) {
            m_renderer.beginStencilContent();
            m_renderer.endStencil();
        }
        m_renderer.endFrame();
        return m_renderer.pixelsFilled();
    }

    // Declared before the stage, which is given its address in SetUp(), so it is built first and
    // destroyed last.
    NullRenderer m_renderer;
    PictureStage m_stage{"vf_transparent_draw"};
};

TEST_P(TransparentDrawTest, AColourLayerFillsOnlyWhenItCanShow) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 1024.f, 768.f);
    ASSERT_NE(layer, nullptr);
    layer->setBlendFunc(GetParam().blend);
    // Exact comparison works: 1024 * 768 = 786432 is a whole number that a double holds exactly.
    EXPECT_EQ(fill(layer), GetParam().drawn ? 1024.0 * 768.0 : 0.0);
}

TEST_P(TransparentDrawTest, ASpriteFillsOnlyWhenItCanShow) {
    Sprite* sprite = Sprite::createWithTexture(m_renderer.whiteTexture());
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(100.f);
    // The middle of the viewport, so that no part of the 100 x 100 square is cut off at an edge.
    sprite->setPosition(Vec2(512.f, 384.f));
    sprite->setBlendFunc(GetParam().blend);
    EXPECT_EQ(fill(sprite), GetParam().drawn ? 100.0 * 100.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TransparentDrawTest,
    ::testing::Values(
        TransparentCase{"Opaque", 255, BlendFunc::alphaPremultiplied(), false, false, true},
        TransparentCase{"NearlyTransparent", 1, BlendFunc::alphaPremultiplied(), false, false, true},
        TransparentCase{"Transparent", 0, BlendFunc::alphaPremultiplied(), false, false, false},
        TransparentCase{"TransparentThroughItsParent", 0, BlendFunc::alphaPremultiplied(), false, true,
                        false},
        TransparentCase{"TransparentStraightAlpha", 0, BlendFunc::alphaNonPremultiplied(), false, false,
                        false},
        TransparentCase{"TransparentAdditive", 0, BlendFunc::additive(), false, false, false},
        // Writes its transparent black over what lies below.
        TransparentCase{"TransparentReplacing", 0, BlendFunc::disable(), false, false, true},
        // Every fragment of a mask marks the stencil, whatever its alpha.
        TransparentCase{"TransparentStencilMask", 0, BlendFunc::alphaPremultiplied(), true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
