/*
 * Checks the size a LayerColor gets and the quad it draws. The renderer records draw calls instead
 * of showing them, so the test can visit a small node tree and read back texture, blend mode,
 * colours and corners.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Size;
using engine::Vec2;

class LayerColorTest : public testing::Test {
protected:
    vftest::RecordingRenderer renderer;
    vftest::HeadlessDirector headless;
};

TEST_F(LayerColorTest, CoversTheWholeDesignResolutionUnlessSized) {
    engine::GLView view;
    view.setFrameSize(1920, 1080);
    // The width is 768 * 1920 / 1080, the aspect ratio of the frame. Being fractional, it also
    // shows that the layer takes the design size without rounding it.
    view.setDesignResolutionSize(1365.3334f, 768, engine::ResolutionPolicy::NoBorder);
    headless.director()->setOpenGLView(&view);
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 255))->getContentSize(), Size(1365.3334f, 768));
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 255), 30, 40)->getContentSize(), Size(30, 40));
}

TEST_F(LayerColorTest, DrawsOneQuadInPremultipliedDisplayedColour) {
    auto* parent = engine::Node::create();
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    parent->setPosition(100, 50);
    auto* layer = LayerColor::create(Color4B(200, 100, 50, 255), 30, 40);
    layer->setPosition(10, 20);
    layer->setBlendFunc(engine::BlendFunc::additive());
    parent->addChild(layer);
    parent->visit(&renderer, engine::AffineTransform::identity());

    ASSERT_EQ(renderer.quads().size(), 1u);
    const auto& draw = renderer.quads()[0];
    EXPECT_EQ(draw.texture, renderer.whiteTexture());
    EXPECT_EQ(draw.blend, engine::BlendFunc::additive());
    // The parent's opacity of 128 cascades to the opaque layer, and each channel is scaled by
    // 128/255: 200 becomes 100, 100 becomes 50 and 50 becomes 25.
    const Color4B expected(100, 50, 25, 128);  // displayed alpha 128, colour multiplied by it
    for (const auto* v : {&draw.quad.bl, &draw.quad.br, &draw.quad.tl, &draw.quad.tr})
        EXPECT_EQ(v->color, expected);
    // The lower left corner is the sum of both positions, (100+10, 50+20). The layer's 30 by 40
    // size then puts the opposite corner at (140, 110).
    EXPECT_EQ(draw.quad.bl.position, Vec2(110, 70));
    EXPECT_EQ(draw.quad.br.position, Vec2(140, 70));
    EXPECT_EQ(draw.quad.tl.position, Vec2(110, 110));
    EXPECT_EQ(draw.quad.tr.position, Vec2(140, 110));
}

}  // namespace
