/*
 * Draws the climbing scene with a real GLES2 renderer and reads the pixels back, once with the
 * darkness shown and once with it hidden. Points inside the torch disc must look the same in both
 * pictures; points outside must be black in the first and not in the second. The scene is frozen
 * before either picture, so comparing them is meaningful.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClimbTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "render/RenderTestSupport.h"

namespace vftest {
namespace {

using engine::test::describe;
using engine::test::pixelAt;

// The climbing scene drawn on a 1024 x 768 offscreen screen, one pixel per design unit, once the
// darkness is complete (5.5 s).
class ClimbPixelTest : public ClimbSceneTest {
protected:
    void SetUp() override {
        ClimbSceneTest::SetUp();
        // Without an EGL context the test is skipped, not failed. TearDown still runs after a
        // skip, so it has to cope with a renderer that was never made.
        if (!m_context.create(1024, 768)) GTEST_SKIP() << m_context.lastError();
        m_renderer = engine::Gles2Renderer::create(m_context.framebuffer());
        ASSERT_NE(m_renderer, nullptr);
        // The texture cache gets the renderer before the scene is built, because pictures are
        // loaded into textures during the build.
        engine::TextureCache::getInstance()->setRenderer(m_renderer.get());
        m_director.director()->setRenderer(m_renderer.get());
        startScene();
        // The director has no renderer while the clock runs to 6 s, past the end of the darkening,
        // so those frames are not drawn. It gets the renderer back for the pictures.
        m_director.director()->setRenderer(nullptr);
        m_director.runUntil(6.0);
        m_director.director()->setRenderer(m_renderer.get());
        // Frozen, so that the two screens differ only by the darkness.
        m_director.director()->pause();
    }

    void TearDown() override {
        // Teardown goes from users to what they use: nodes, autoreleased objects, textures, the
        // renderer, and last the context that its GL objects belong to.
        m_director.director()->reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance()->setRenderer(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        m_renderer.reset();
        m_context.destroy();
        ClimbSceneTest::TearDown();
    }

    // One frame is drawn even though the director is paused, then read back. The result goes
    // through a parameter because ASSERT needs a void function.
    void screen(engine::Image& out) {
        m_director.runFrames(1);
        ASSERT_TRUE(m_renderer->readPixels(out));
    }

    // Scene y counts up from the bottom and image rows count down from the top, so y 700 on a
    // 768-high image is row 768 - 1 - 700 = 67.
    static engine::Color4B at(const engine::Image& image, const engine::Vec2& point) {
        return pixelAt(image, static_cast<int>(point.x), image.getHeight() - 1 - static_cast<int>(point.y));
    }
    static bool isBlack(const engine::Color4B& c) { return c.r < 4 && c.g < 4 && c.b < 4; }

    engine::EglOffscreenContext m_context;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
};

TEST_F(ClimbPixelTest, TheSceneIsBlackOutsideTheTorchDiscAndShowsThroughInsideIt) {
    // Every probe keeps clear of the time bar (left edge) and the home button (top right).
    const engine::Vec2 inside[] = {{512.f, 384.f}, {430.f, 384.f}, {600.f, 440.f}, {512.f, 260.f}};
    // The last two points lie about 180 units from the beam centre (512, 384) on a diagonal, while
    // the farthest inside probe is 124 away.
    const engine::Vec2 outside[] = {{200.f, 600.f},
                                    {800.f, 150.f},
                                    {512.f, 700.f},
                                    {300.f, 200.f},
                                    {700.f, 384.f},
                                    // Corners of the disc's square: the stencil counts by its pixels' alpha.
                                    {640.f, 510.f},
                                    {385.f, 258.f}};

    engine::Image dark;
    screen(dark);
    // Hiding this one node is the sole change between the pictures.
    m_layer->getDarkness()->setVisible(false);
    engine::Image lit;
    screen(lit);

    for (const engine::Vec2& point : inside) {
        EXPECT_FALSE(isBlack(at(dark, point)))
            << point.x << "," << point.y << " " << describe(at(dark, point));
        EXPECT_TRUE(engine::test::closeTo(at(dark, point), at(lit, point), 3))
            << point.x << "," << point.y << " " << describe(at(dark, point)) << " vs "
            << describe(at(lit, point));
    }
    // The second check matters as much as the first: a point that is black anyway would prove
    // nothing about the darkness.
    for (const engine::Vec2& point : outside) {
        EXPECT_TRUE(isBlack(at(dark, point)))
            << point.x << "," << point.y << " " << describe(at(dark, point));
        EXPECT_FALSE(isBlack(at(lit, point)))
            << "the scene has something to hide at " << point.x << "," << point.y;
    }
}

}  // namespace
}  // namespace vftest
