/*
 * Checks a clipping node's stencil from two sides: its life on the stage and the way it is drawn.
 * The stage tests run a scene through the headless director and watch the stencil start, move and
 * stop with its clipping node. The drawing tests visit the node directly between beginFrame and
 * endFrame, without a scene, and read what the null renderer recorded.
 */
#include "engine/nodes/ClippingNode.h"

#include <gtest/gtest.h>

#include "DrawablesTestSupport.h"
#include "engine/actions/MoveBy.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace engine::test {
namespace {

class ClippingNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        m_stage.write("disc.png", 8, 8, kWhite);
        m_stage.write("content.png", 4, 4, kRed);
    }

    // The stage's destructor resets the director after the headless one has.
    NullRenderer m_renderer;
    // Members are destroyed in reverse order, so the renderer, declared first, outlives the stage
    // that passed its address to the director and the texture cache.
    PictureStage m_stage{"vf_clipping"};
    vftest::HeadlessDirector m_headless;
};

TEST_F(ClippingNodeTest, StencilSharesTheStageAndItsActionsRun) {
    Sprite* stencil = Sprite::create("disc.png");
    ClippingNode* clip = ClippingNode::create(stencil);
    stencil->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // The action is already queued here, but the stencil is not on a running stage yet.
    EXPECT_FALSE(stencil->isRunning());

    Scene* scene = Scene::create();
    scene->addChild(clip);
    m_headless.director()->runWithScene(scene);
    // One second is twice the action's 0.5, so the move has ended at its full offset of 30.
    m_headless.runSeconds(1.0);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_EQ(stencil->getPosition(), Vec2(30, 0));
    // The stencil runs along with the clipping node without being its child.
    EXPECT_EQ(stencil->getParent(), nullptr);

    // Both are retained because removal may drop the last other reference, and the stencil is
    // still read afterwards.
    stencil->retain();
    clip->retain();
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    clip->release();
    stencil->release();
}

TEST_F(ClippingNodeTest, ReplacedStencilLeavesTheStage) {
    Sprite* first = Sprite::create("disc.png");
    ClippingNode* clip = ClippingNode::create(first);
    Scene* scene = Scene::create();
    scene->addChild(clip);
    m_headless.director()->runWithScene(scene);
    // Keeps the first stencil alive past setStencil, so that isRunning can still be asked of it.
    first->retain();
    m_headless.runFrames(1);
    Sprite* second = Sprite::create("disc.png");
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(clip->getStencil(), second);
    first->release();
}

struct ThresholdCase {
    float threshold;
    ShaderKind stencilShader;
    float stencilThreshold;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << "threshold " << c.threshold;
}

// Takes the parameter through WithParamInterface because ClippingNodeTest already derives from
// Test; TestWithParam would bring in a second Test base.
class ClippingThresholdTest : public ClippingNodeTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Draw order: the stencil's quad, then the content; the stencil uses the alpha test only below 1.
TEST_P(ClippingThresholdTest, StencilDrawsWithTheAlphaTestOnlyBelowOne) {
    ClippingNode* clip = ClippingNode::create(Sprite::create("disc.png"));
    clip->setAlphaThreshold(GetParam().threshold);
    clip->setInverted(true);
    // Beside the mask, so that it hides none of the content.
    Sprite* content = Sprite::create("content.png");
    content->setPosition(Vec2(500.f, 0.f));
    clip->addChild(content);

    m_renderer.beginFrame(Color4F());
    clip->visit(&m_renderer, AffineTransform::identity());
    // Whatever the visit pushed on the stencil stack has to be popped again before the frame ends.
    EXPECT_EQ(m_renderer.stencilDepth(), 0u);
    m_renderer.endFrame();

    const auto& calls = m_renderer.recordedCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].shader, GetParam().stencilShader);
    EXPECT_FLOAT_EQ(calls[0].alphaThreshold, GetParam().stencilThreshold);
    EXPECT_EQ(calls[1].shader, ShaderKind::TextureColor);
}

// The two ends matter: at 1 the stencil draws with the plain texture shader and a recorded
// threshold of 0, whereas a threshold of 0 still selects the alpha test.
INSTANTIATE_TEST_SUITE_P(Thresholds, ClippingThresholdTest,
                         ::testing::Values(ThresholdCase{1.f, ShaderKind::TextureColor, 0.f},
                                           ThresholdCase{0.01f, ShaderKind::TextureAlphaTest, 0.01f},
                                           ThresholdCase{0.f, ShaderKind::TextureAlphaTest, 0.f}));

TEST_F(ClippingNodeTest, WithoutAStencilChildrenDrawUnclipped) {
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(Sprite::create("content.png"));
    m_renderer.beginFrame(Color4F());
    clip->visit(&m_renderer, AffineTransform::identity());
    m_renderer.endFrame();
    // The single quad is the content sprite's: no stencil quad is drawn and the child is not
    // dropped.
    EXPECT_EQ(m_renderer.stats().quads, 1u);
}

}  // namespace
}  // namespace engine::test
