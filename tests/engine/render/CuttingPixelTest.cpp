// Cutting quads down to what shows must not change a pixel: the same scene drawn with the cutting and
// without it (submissions of more quads than are ever cut) reads back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GlTestFixture.h"
#include "RenderTestSupport.h"
#include "engine/render/Texture2D.h"

namespace engine::test {
namespace {

class CuttingPixelTest : public GlTest {
protected:
    Texture2D* picture(int w, int h, bool packed, const std::function<Color4B(int, int)>& pixel) {
        Image image;
        fillImage(image, w, h, false, pixel);
        Texture2D* texture =
            packed ? m_renderer->createPackedTexture(image) : m_renderer->createTexture(image);
        m_textures.push_back(texture);
        return texture;
    }
    void TearDown() override {
        for (Texture2D* t : m_textures)
            t->release();
        GlTest::TearDown();
    }

    // Draws one quad, or the same with enough empty quads after it that nothing is cut.
    void draw(const Quad& quad, Texture2D* texture, bool cut) {
        std::vector<Quad> quads(cut ? 1 : detail::RendererBase::kMaxTrimmedQuads + 1, Quad{});
        quads[0] = quad;
        m_renderer->drawQuads(quads.data(), quads.size(), texture, BlendFunc::alphaPremultiplied());
    }

    // Draws `scene` without the cutting and with it (into `cut`); the largest difference of a channel.
    static int worstDifference(const std::function<void(bool cut, Image& frame)>& scene, Image& cut) {
        Image reference;
        scene(false, reference);
        scene(true, cut);
        if (reference.getDataLength() != cut.getDataLength()) return 256;
        int worst = 0;
        for (size_t i = 0; i < reference.getDataLength(); ++i)
            worst = std::max(worst, std::abs(reference.getData()[i] - cut.getData()[i]));
        return worst;
    }

    std::vector<Texture2D*> m_textures;
};

Quad at(const Rect& rect, Color4B color = Color4B(255, 255, 255, 255)) {
    return quadOver(rect, color);
}

TEST_F(CuttingPixelTest, TheScreenReadsTheSameWithAndWithoutCutting) {
    // An opaque backdrop, filtered up four times.
    Texture2D* backdrop = picture(16, 16, false, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                       static_cast<uint8_t>((x ^ y) * 16), 255);
    });
    // A soft disc in a corner of a larger picture, on an atlas page.
    Texture2D* disc = picture(32, 32, true, [](int x, int y) {
        const float d = std::hypot(static_cast<float>(x) - 12.f, static_cast<float>(y) - 20.f);
        const auto a = static_cast<uint8_t>(std::clamp(255.f * (9.f - d), 0.f, 255.f));
        return Color4B(250, 200, 20, a);
    });
    // An opaque panel with a half-transparent rim and transparent rows above and below.
    Texture2D* panel = picture(20, 28, false, [](int x, int y) {
        if (y < 4 || y >= 24) return Color4B(0, 0, 0, 0);
        const bool rim = x == 0 || x == 19 || y == 4 || y == 23;
        return Color4B(30, 60, 220, rim ? 128 : 255);
    });
    Texture2D* white = m_renderer->whiteTexture();
    auto scene = [&](bool cut, Image& frame) {
        m_renderer->beginFrame(Color4F(0.f, 0.f, 0.f, 0.f));
        draw(at(Rect(0, 0, 64, 64)), backdrop, cut);
        draw(at(Rect(0, 0, 64, 64), Color4B(0, 0, 0, 150)), white, cut);
        draw(at(Rect(5.3f, 7.7f, 45.1f, 45.1f)), disc, cut);
        draw(at(Rect(30.5f, 20.25f, 24.f, 33.6f)), panel, cut);
        // A road of two copies over the lower half, one mirrored, hiding the backdrop there.
        Quad left = at(Rect(-10.6f, 0, 40.3f, 20.f));
        std::swap(left.bl.u, left.br.u);
        std::swap(left.tl.u, left.tr.u);
        draw(left, backdrop, cut);
        draw(at(Rect(29.7f, 0, 40.3f, 20.f), Color4B(200, 255, 255, 255)), backdrop, cut);
        readScreen(frame);
        m_renderer->endFrame();
    };
    Image cut;
    // Cut edges get texture coordinates rounded anew, which may move a filtered value by one.
    EXPECT_LE(worstDifference(scene, cut), 1);
    // The scene covers the screen and shows its parts.
    EXPECT_EQ(pixelAt(cut, 40, 40).a, 255);
}

// A torch beam: a soft disc as an inverted mask, darkness and a glow drawn outside it.
TEST_F(CuttingPixelTest, AnInvertedMasksContentReadsTheSameWithAndWithoutCutting) {
    if (m_renderer->screenStencilBits() == 0) GTEST_SKIP() << "the screen has no stencil buffer";
    Texture2D* backdrop = picture(8, 8, false, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 30), 120, static_cast<uint8_t>(y * 30), 255);
    });
    Texture2D* torch = picture(30, 30, true, [](int x, int y) {
        const float d = std::hypot(static_cast<float>(x) - 14.5f, static_cast<float>(y) - 14.5f);
        return Color4B(255, 240, 200, static_cast<uint8_t>(std::clamp(255.f * (14.f - d) / 3.f, 0.f, 255.f)));
    });
    auto scene = [&](bool cut, Image& frame) {
        m_renderer->beginFrame(Color4F(0.f, 0.f, 0.f, 0.f));
        draw(at(Rect(0, 0, 64, 64)), backdrop, cut);
        m_renderer->beginStencilMask(true);
        const Quad mask = at(Rect(12.4f, 9.7f, 37.3f, 37.3f));
        m_renderer->drawQuads(&mask, 1, torch, BlendFunc::alphaPremultiplied(), ShaderKind::TextureAlphaTest,
                              0.01f);
        m_renderer->beginStencilContent();
        draw(at(Rect(0, 0, 64, 64), Color4B(0, 0, 0, 235)), m_renderer->whiteTexture(), cut);
        draw(mask, torch, cut);
        m_renderer->endStencil();
        readScreen(frame);
        m_renderer->endFrame();
    };
    Image cut;
    EXPECT_LE(worstDifference(scene, cut), 1);
    // Dark outside the beam, lit inside it.
    EXPECT_LT(pixelAt(cut, 2, 2).g, 20);
    EXPECT_GT(pixelAt(cut, 31, 36).g, 100);
}

}  // namespace
}  // namespace engine::test
