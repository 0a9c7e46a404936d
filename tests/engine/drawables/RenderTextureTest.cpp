/*
 * Checks the bookkeeping of RenderTexture without a GPU: what it refuses, how it tracks the
 * renderer's target stack, and when it listens for the background and foreground events. The
 * fixture attaches no renderer, so a case that needs one calls useRenderer() before creating its
 * texture, and one case relies on there being none. Results show in the renderer's target depth,
 * the observer counts of the shared notification centre, and the captured log.
 */
#include "engine/nodes/RenderTexture.h"

#include <gtest/gtest.h>

#include "DrawablesTestSupport.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    // Must outlive the stage, whose destructor clears the engine while it may still refer to this
    // renderer; members are destroyed in reverse order.
    NullRenderer m_renderer;
    PictureStage m_stage{"vf_render_texture"};
    LogCapture m_log;
};

// The size comes from the arguments and a sprite exists even though there is no target behind
// them, so callers can lay out and use the node as usual.
TEST_F(RenderTextureTest, WithoutARendererEveryCallIsASafeNoOp) {
    RenderTexture* texture = RenderTexture::create(1024, 768);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(1024, 768));
    ASSERT_NE(texture->getSprite(), nullptr);
    texture->begin();
    texture->end();
    texture->beginWithClear(1, 0, 0, 1);
    texture->end();
    texture->clear(0, 0, 0, 0);
    EXPECT_FALSE(texture->saveToFile("shot.jpg", true));
    EXPECT_EQ(texture->newImage(), nullptr);
    NotificationCenter::getInstance()->postNotification("event_come_to_background");
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    EXPECT_FALSE(std::filesystem::exists(m_stage.root() / "writable" / "shot.jpg"));
}

TEST_F(RenderTextureTest, RefusesAnEmptySize) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(m_log.count("cannot make a 0x10 picture"), 1u);
}

// Half of 64 x 32 on each side of (100, 100) gives x 68..132 and y 84..116.
TEST_F(RenderTextureTest, ShowsItsTargetThroughItsSpriteCentredOnItself) {
    m_stage.useRenderer(&m_renderer);
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    texture->setPosition(100, 100);
    m_renderer.beginFrame(Color4F());
    texture->visit(&m_renderer, AffineTransform::identity());
    m_renderer.endFrame();
    EXPECT_EQ(m_renderer.stats().quads, 1u);
    EXPECT_EQ(texture->getSprite()->getQuad().bl.position, Vec2(68, 84));
    EXPECT_EQ(texture->getSprite()->getQuad().tr.position, Vec2(132, 116));
}

// The second end() has no begin() to match, so it must log and leave the depth at 0 instead of
// popping a target it did not push.
TEST_F(RenderTextureTest, BeginAndEndPairUpAndAStrayEndIsLogged) {
    m_stage.useRenderer(&m_renderer);
    RenderTexture* texture = RenderTexture::create(16, 16);
    texture->begin();
    EXPECT_EQ(m_renderer.renderTargetDepth(), 1u);
    texture->end();
    texture->end();
    EXPECT_EQ(m_renderer.renderTargetDepth(), 0u);
    EXPECT_EQ(m_log.count("end without begin"), 1u);
}

// The target belongs to the renderer that was current at creation, so begin() must push it on
// neither the new renderer nor the old one.
TEST_F(RenderTextureTest, ARendererSwitchMakesItANoOpWithALogLine) {
    m_stage.useRenderer(&m_renderer);
    RenderTexture* texture = RenderTexture::create(16, 16);
    NullRenderer other;
    m_stage.useRenderer(&other);
    texture->begin();
    EXPECT_EQ(other.renderTargetDepth(), 0u);
    EXPECT_EQ(m_renderer.renderTargetDepth(), 0u);
    EXPECT_EQ(m_log.count("the renderer it was made with is gone"), 1u);
    // `other` is a local and dies before the fixture is torn down, so the director and texture
    // cache must stop pointing at it here.
    m_stage.useRenderer(&m_renderer);
}

struct KeepCase {
    bool keep;
    // How many observers of the background event one texture is expected to add.
    size_t observers;
    bool keptAfterBackground;
};
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << (c.keep ? "keep" : "no keep") << ", " << c.observers << " observer(s)";
}

class RenderTextureKeepTest : public RenderTextureTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(RenderTextureKeepTest, BackgroundKeepsThePixelsOnlyWhileObserving) {
    m_stage.useRenderer(&m_renderer);
    NotificationCenter* center = NotificationCenter::getInstance();
    // The notification centre is shared by the whole process, so counts are compared with this
    // starting value and not with fixed numbers.
    const size_t before = center->observerCount("event_come_to_background");
    RenderTexture* texture = RenderTexture::create(16, 16);
    EXPECT_TRUE(texture->isKeepingPixelsAcrossContextLoss());
    texture->setKeepPixelsAcrossContextLoss(GetParam().keep);
    EXPECT_EQ(center->observerCount("event_come_to_background"), before + GetParam().observers);
    EXPECT_EQ(center->observerCount("event_come_to_foreground") > 0, GetParam().observers > 0);
    center->postNotification("event_come_to_background");
    EXPECT_EQ(texture->getSprite()->getTexture()->getKeptImage() != nullptr, GetParam().keptAfterBackground);
}

INSTANTIATE_TEST_SUITE_P(Keep, RenderTextureKeepTest,
                         ::testing::Values(KeepCase{true, 1, true}, KeepCase{false, 0, false}));

TEST_F(RenderTextureTest, DestroyedRenderTextureStopsObserving) {
    m_stage.useRenderer(&m_renderer);
    NotificationCenter* center = NotificationCenter::getInstance();
    const size_t before = center->observerCount("event_come_to_background");
    RenderTexture* texture = RenderTexture::create(16, 16);
    texture->retain();
    // The extra reference carries the texture through the clearing of the pool, which makes the
    // release() below the last one and destroys it at a known moment.
    AutoreleasePool::getInstance().clear();
    texture->release();
    EXPECT_EQ(center->observerCount("event_come_to_background"), before);
    // An observer left behind would be called here on a destroyed object.
    center->postNotification("event_come_to_background");
}

}  // namespace
}  // namespace engine::test
