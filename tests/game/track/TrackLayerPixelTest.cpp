#include <gtest/gtest.h>

#include <memory>

#include "TrackTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "render/RenderTestSupport.h"

namespace vftest {
namespace {

using S = Step;
using engine::test::describe;
using engine::test::pixelAt;

// The tracking scene drawn on a 1024 x 768 offscreen screen, one pixel per design unit.
class TrackPixelTest : public TrackSceneTest {
protected:
    void SetUp() override {
        TrackSceneTest::SetUp();
        if (!m_context.create(1024, 768)) GTEST_SKIP() << m_context.lastError();
        m_renderer = engine::Gles2Renderer::create(m_context.framebuffer());
        ASSERT_NE(m_renderer, nullptr);
        engine::TextureCache::getInstance()->setRenderer(m_renderer.get());
        m_director.director()->setRenderer(m_renderer.get());
        startScene();
        // The opening is not drawn, only run.
        m_director.director()->setRenderer(nullptr);
        m_director.runSeconds(kIntroSeconds);
        m_director.director()->setRenderer(m_renderer.get());
        screen(m_before);
    }

    void TearDown() override {
        // The scene and the cached pictures go while their renderer still lives.
        m_director.director()->reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance()->setRenderer(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        m_renderer.reset();
        m_context.destroy();
        TrackSceneTest::TearDown();
    }

    // Runs one frame and reads what it drew.
    void screen(engine::Image& out) {
        m_director.runFrames(1);
        ASSERT_TRUE(m_renderer->readPixels(out));
    }

    // The point `share` of the way from footprint a's centre to footprint b's.
    engine::Vec2 along(int a, int b, float share) const {
        return centreOf(a) + (centreOf(b) - centreOf(a)) * share;
    }

    static engine::Color4B at(const engine::Image& image, const engine::Vec2& point) {
        return pixelAt(image, static_cast<int>(point.x), image.getHeight() - 1 - static_cast<int>(point.y));
    }
    static bool isGreen(const engine::Color4B& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
    static bool isRed(const engine::Color4B& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    bool isUntouched(const engine::Image& image, const engine::Vec2& point) const {
        return engine::test::closeTo(at(image, point), at(m_before, point), 3);
    }

    engine::EglOffscreenContext m_context;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
    engine::Image m_before;
};

TEST_F(TrackPixelTest, AStrokeShowsGreenAndTheKeptLineOutlivesTheNextStroke) {
    ASSERT_FALSE(isGreen(at(m_before, along(0, 1, 0.75f))));

    // Footprint 1 is reached, then the finger lifts half-way to footprint 2. The probes keep clear of
    // the dog, which stands over the first half of the way to footprint 1.
    play({{S::Down, 0}, {S::Glide, 1}, {S::Gap, 1, 2}, {S::Up}});
    engine::Image first;
    screen(first);
    EXPECT_TRUE(isGreen(at(first, along(0, 1, 0.75f)))) << describe(at(first, along(0, 1, 0.75f)));
    EXPECT_TRUE(isUntouched(first, along(1, 2, 0.35f))) << "the part since footprint 1 is dropped";

    play({{S::Down, 1}, {S::Glide, 2}, {S::Gap, 2, 3}, {S::Up}});
    engine::Image second;
    screen(second);
    EXPECT_TRUE(isGreen(at(second, along(0, 1, 0.75f)))) << describe(at(second, along(0, 1, 0.75f)));
    EXPECT_TRUE(isGreen(at(second, along(1, 2, 0.35f)))) << describe(at(second, along(1, 2, 0.35f)));
    EXPECT_TRUE(isUntouched(second, along(2, 3, 0.35f)));
}

TEST_F(TrackPixelTest, AWrongLineShowsRedWhileItBlinksAndThenVanishes) {
    // Footprint 2 is skipped on the way to 3.
    play({{S::Down, 0}, {S::Glide, 1}, {S::Glide, 3}});
    const engine::Vec2 wrong = along(1, 3, 0.5f);
    int redFrames = 0;
    int hiddenFrames = 0;
    engine::Image frame;
    for (int i = 0; i < 58; ++i) {
        screen(frame);
        if (isRed(at(frame, wrong)))
            ++redFrames;
        else if (isUntouched(frame, wrong))
            ++hiddenFrames;
        ASSERT_TRUE(isGreen(at(frame, along(0, 1, 0.75f)))) << "the line to footprint 1 was kept";
    }
    EXPECT_GT(redFrames, 20);
    EXPECT_GT(hiddenFrames, 20);
    EXPECT_EQ(redFrames + hiddenFrames, 58);

    m_director.runSeconds(0.1);
    screen(frame);
    EXPECT_TRUE(isUntouched(frame, wrong)) << describe(at(frame, wrong));
    EXPECT_TRUE(isGreen(at(frame, along(0, 1, 0.75f))));
}

}  // namespace
}  // namespace vftest
