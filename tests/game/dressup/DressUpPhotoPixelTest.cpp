/*
 * Draws the finish page into an offscreen GLES2 buffer and checks a photo taken through the photo
 * button pixel by pixel. The photo is read back from its saved file and compared with renders of
 * the same layer in which chosen nodes are hidden, so a difference shows what the photo holds. The
 * offscreen context must exist before the renderer and outlive it, and the texture cache and the
 * director must both be given that renderer. A machine that can't create the context skips the
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DressUpTestSupport.h"
#include "Shell/AdLoadingLayerBase.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "render/RenderTestSupport.h"

namespace vftest {
namespace {

using engine::test::pixelAt;

// The finish page drawn by the real renderer on a 1024 x 768 offscreen screen, one pixel per unit.
class DressUpPhotoPixelTest : public DressUpTest {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        // A skip leaves SetUp here, but gtest still calls TearDown, so TearDown also runs with
        // m_renderer null.
        if (!m_context.create(1024, 768)) GTEST_SKIP() << m_context.lastError();
        m_renderer = engine::Gles2Renderer::create(m_context.framebuffer());
        ASSERT_NE(m_renderer, nullptr);
        engine::TextureCache::getInstance()->setRenderer(m_renderer.get());
        m_director.director()->setRenderer(m_renderer.get());
    }

    void TearDown() override {
        // The scene and the cached pictures go while their renderer still lives.
        m_director.director()->reset();
        // Objects waiting in the autorelease pool are let go here, before m_renderer and the
        // context are destroyed.
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance()->setRenderer(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        m_renderer.reset();
        m_context.destroy();
        DressUpTest::TearDown();
    }

    // The layer drawn as the photo draws it, with `hidden` hidden for the moment.
    std::unique_ptr<engine::Image, void (*)(engine::Image*)> render(
        const std::vector<engine::Node*>& hidden) {
        // Each node gets back the visibility it had, which may have been hidden already. A node
        // listed twice would be saved as hidden the second time and stay hidden, so `hidden` must
        // hold no duplicates.
        std::vector<bool> visible;
        for (engine::Node* node : hidden) {
            visible.push_back(node->isVisible());
            node->setVisible(false);
        }
        engine::RenderTexture* texture = engine::RenderTexture::create(1024, 768);
        texture->beginWithClear(0, 0, 0, 0);
        // The layer is visited directly, without running a director frame, so renders made one
        // after another show the same moment.
        m_layer->visit(m_renderer.get(), engine::AffineTransform::identity());
        texture->end();
        for (size_t i = 0; i < hidden.size(); ++i)
            hidden[i]->setVisible(visible[i]);
        // The image is reference counted, so the pointer's deleter releases it instead of deleting
        // it.
        return {texture->newImage(), [](engine::Image* image) {
                    if (image) image->release();
                }};
    }

    // Pixels inside `box` (world units, clipped to the screen) whose channels differ by more than
    // 60 somewhere; JPEG noise stays far below that.
    static int changedPixels(const engine::Image& a, const engine::Image& b, const engine::Rect& box) {
        // Both images must have the same size, because the limits come from `a` alone. A box
        // wholly off the screen leaves a start beyond its end and gives 0.
        int changed = 0;
        const int x0 = std::max(0, static_cast<int>(box.getMinX()));
        const int x1 = std::min(a.getWidth() - 1, static_cast<int>(box.getMaxX()));
        const int y0 = std::max(0, static_cast<int>(box.getMinY()));
        const int y1 = std::min(a.getHeight() - 1, static_cast<int>(box.getMaxY()));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Image rows count down from the top while world y counts up: in a picture 768
                // high, y = 0 is row 767.
                const int row = a.getHeight() - 1 - y;
                const engine::Color4B p = pixelAt(a, x, row);
                const engine::Color4B q = pixelAt(b, x, row);
                if (std::abs(p.r - q.r) > 60 || std::abs(p.g - q.g) > 60 || std::abs(p.b - q.b) > 60)
                    ++changed;
            }
        }
        return changed;
    }

    static engine::Rect around(const engine::Vec2& centre, float half) {
        return engine::Rect(centre.x - half, centre.y - half, 2 * half, 2 * half);
    }

    engine::EglOffscreenContext m_context;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
};

TEST_F(DressUpPhotoPixelTest, ThePhotoShowsTheBalloonsAndFireworksInFlightButNotTheBar) {
    // Only the photo and the renders below are looked at: the frames up to the photo run undrawn.
    m_director.director()->setRenderer(nullptr);
    showPastIntro();
    ButtonsLayer* bar = m_layer->getButtonsLayer();
    m_layer->onButtonClicked(bar->getNextButton());
    // Past the loading screen, and a few frames after a firework tick so the sparks have spread.
    m_director.runSeconds(0.75 * 3 + 0.2);
    // The renderer returns before the photo is taken, since both the photo and the renders need
    // it.
    m_director.director()->setRenderer(m_renderer.get());
    ASSERT_EQ(AdLoadingLayerBase::getCurrent(), nullptr) << "the desktop host has no ad to wait for";

    std::vector<engine::Node*> balloons;
    std::vector<engine::Node*> fireworks;
    for (engine::Node* child : m_layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getPictureName().find("qiqiu_") != std::string::npos) balloons.push_back(child);
        // A particle system with no live particles would leave nothing in the picture, so only
        // bursts with sparks count.
        auto* burst = dynamic_cast<engine::ParticleSystem*>(child);
        if (burst && burst->getParticleCount() > 0) fireworks.push_back(child);
    }
    ASSERT_FALSE(fireworks.empty());

    m_layer->onButtonClicked(bar->getPhotoButton());
    ASSERT_FALSE(m_layer->getLastPhotoPath().empty());
    engine::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(m_layer->getLastPhotoPath()));
    ASSERT_EQ(photo.getWidth(), 1024);
    ASSERT_EQ(photo.getHeight(), 768);

    std::vector<engine::Node*> flying = balloons;
    flying.insert(flying.end(), fireworks.begin(), fireworks.end());
    flying.push_back(bar);
    // No frame runs between the photo and these three renders, so balloons and sparks stand where
    // the photo caught them.
    const auto bare = render(flying);
    const auto withoutBar = render({bar});
    const auto withBar = render({});
    ASSERT_TRUE(bare && withoutBar && withBar);

    int balloonsSeen = 0;
    for (engine::Node* balloon : balloons) {
        const engine::Vec2 centre = m_layer->convertToWorldSpace(balloon->getPosition());
        // Balloons within 30 units of an edge are passed over, so the 24-unit box around each of
        // the others lies whole on the screen. That box covers 25 x 25 = 625 pixels, of which more
        // than 100 must differ.
        if (centre.x < 30 || centre.x > 994 || centre.y < 30 || centre.y > 738) continue;
        ++balloonsSeen;
        EXPECT_GT(changedPixels(photo, *bare, around(centre, 12)), 100)
            << "a balloon at " << centre.x << "," << centre.y;
    }
    EXPECT_GT(balloonsSeen, 0);
    int sparks = 0;
    for (engine::Node* burst : fireworks)
        sparks += changedPixels(photo, *bare, around(burst->getPosition(), 150));
    EXPECT_GT(sparks, 50);

    const engine::Rect button = bar->getPhotoButton()->getBoundingBox();
    // The button must first be shown to change over 200 pixels here; otherwise its absence from
    // the photo would prove nothing.
    ASSERT_GT(changedPixels(*withBar, *withoutBar, button), 200) << "the photo button shows there";
    EXPECT_GT(changedPixels(photo, *withBar, button), 200);
    EXPECT_LE(changedPixels(photo, *withoutBar, button), 5);
    // Everything else is the page as it stands.
    EXPECT_LT(changedPixels(photo, *withoutBar, engine::Rect(0, 0, 1024, 768)), 800);
}

}  // namespace
}  // namespace vftest
