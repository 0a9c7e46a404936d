/*
 * Checks the positions, texture coordinates and colours a sprite draws against a quad worked out
 * from its public getters. One test captures the quads as they join the renderer's batch, over two
 * frames; the other takes the quad handed to a renderer without a batch. Both run over the same
 * table of cases, with sprites made from a picture file on an atlas page or from a texture that
 * stands alone. On an atlas page the two quads differ, because only the batched one has its
 * texture coordinates mapped onto the page.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DrawablesTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"
#include "support/RecordingRenderer.h"

namespace engine::test {
namespace {

// Keeps every quad that joins a batch, whether written in place or handed over.
class BatchCapture : public NullRenderer {
public:
    // Grows until a test clears it, which has to happen before each frame that is checked.
    std::vector<Quad> batched;

protected:
    void appendQuads(const Quad* quads, size_t count) override {
        batched.insert(batched.end(), quads, quads + count);
        // The base class still has to receive the quads, or its own handling of the batch would
        // miss them.
        NullRenderer::appendQuads(quads, count);
    }
};

// The table fills these fields by position, so a new field belongs at the end, with a default.
struct QuadCase {
    const char* name;
    bool fromFile;  // a picture file lands on an atlas page; a texture made in memory stands alone
    Rect rect;      // empty: the whole picture
    bool flipX = false;
    bool flipY = false;
    Color3B color = Color3B::white();
    uint8_t opacity = 255;
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
};
void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.name;
}

// What a sprite must draw, worked out from its public state alone.
Quad expectedQuad(const Sprite& sprite) {
    // The sprite has no parent and is visited with the identity transform, so this equals the
    // transform it is drawn with.
    const AffineTransform world = sprite.getNodeToWorldTransform();
    const Rect& rect = sprite.getTextureRect();
    const Texture2D& texture = *sprite.getTexture();
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    // The rectangle is in picture pixels with y counted from the top. For {2, 1, 5, 3} in the 12 x
    // 8 picture this gives u 2/12..7/12 and v 1/8..4/8.
    float left = rect.getMinX() / w, right = rect.getMaxX() / w;
    float top = rect.getMinY() / h, bottom = rect.getMaxY() / h;
    // Flipping exchanges texture coordinates only; the corners keep their positions.
    if (sprite.isFlippedX()) std::swap(left, right);
    if (sprite.isFlippedY()) std::swap(top, bottom);
    const uint8_t a = sprite.getDisplayedOpacity();
    const Color3B& c = sprite.getDisplayedColor();
    // The colour is premultiplied by the opacity, multiplying first and then dividing with the
    // fraction dropped. Color3B(10, 250, 128) at opacity 128 becomes (5, 125, 64), and colours are
    // compared exactly, so rounding differently would fail.
    const Color4B color(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                        static_cast<uint8_t>(c.b * a / 255), a);
    const Size size = rect.size;
    Quad q;
    // Corners come from the size of the rectangle, not of the whole picture, with the local origin
    // at its lower left.
    q.bl = {world.apply(Vec2(0, 0)), color, left, bottom};
    q.br = {world.apply(Vec2(size.width, 0)), color, right, bottom};
    q.tl = {world.apply(Vec2(0, size.height)), color, left, top};
    q.tr = {world.apply(Vec2(size.width, size.height)), color, right, top};
    // Comes last, because it turns coordinates within the picture, already flipped, into
    // coordinates on the page.
    if (texture.isAtlasRegion())
        for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
            texture.mapToPage(v->u, v->v);
    return q;
}

void expectSameQuad(const Quad& actual, const Quad& expected) {
    const std::pair<const V2F_C4B_T2F*, const V2F_C4B_T2F*> corners[] = {{&actual.bl, &expected.bl},
                                                                         {&actual.br, &expected.br},
                                                                         {&actual.tl, &expected.tl},
                                                                         {&actual.tr, &expected.tr}};
    for (const auto& [x, y] : corners) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, enough for the same sum done in a
        // different order.
        EXPECT_FLOAT_EQ(x->position.x, y->position.x);
        EXPECT_FLOAT_EQ(x->position.y, y->position.y);
        EXPECT_EQ(x->color, y->color);
        EXPECT_FLOAT_EQ(x->u, y->u);
        EXPECT_FLOAT_EQ(x->v, y->v);
    }
}

class SpriteQuadTest : public ::testing::TestWithParam<QuadCase> {
protected:
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        m_stage.write("pic.png", 12, 8, kRed);
    }

    // Returns null if the sprite could not be made, so callers assert on the result before using
    // it.
    Sprite* make() {
        const QuadCase& qc = GetParam();
        Sprite* sprite = nullptr;
        if (qc.fromFile) {
            sprite = Sprite::create("pic.png");
        } else {
            Image image;
            fillImage(image, 12, 8, true, [](int, int) { return kWhite; });
            Texture2D* texture = m_renderer.createTexture(image);
            sprite = Sprite::createWithTexture(texture);
            // Gives up the reference received from createTexture; the sprite holds its own and
            // keeps the texture alive.
            texture->release();
        }
        if (!sprite) return nullptr;
        // An empty rectangle leaves the sprite on its whole picture.
        if (qc.rect.size.width > 0.f) sprite->setTextureRect(qc.rect);
        sprite->setFlippedX(qc.flipX);
        sprite->setFlippedY(qc.flipY);
        sprite->setColor(qc.color);
        sprite->setOpacity(qc.opacity);
        sprite->setRotation(qc.rotation);
        sprite->setScale(qc.scale.x, qc.scale.y);
        sprite->setPosition(40, 30);
        return sprite;
    }

    // Declared before the stage that uses it, so it is destroyed after it.
    BatchCapture m_renderer;
    PictureStage m_stage{"vf_sprite_quad"};
};

TEST_P(SpriteQuadTest, QuadInTheBatchIsWhatItsStateMakes) {
    Sprite* sprite = make();
    ASSERT_NE(sprite, nullptr);
    // Makes sure the case really runs on the kind of texture it names, since the expected
    // coordinates depend on it.
    EXPECT_EQ(sprite->getTexture()->isAtlasRegion(), GetParam().fromFile);
    // Two frames, so the second meets the kept coordinates and colour.
    for (int frame = 0; frame < 2; ++frame) {
        m_renderer.batched.clear();
        m_renderer.beginFrame(Color4F(0, 0, 0, 0));
        sprite->visit(&m_renderer, AffineTransform::identity());
        m_renderer.endFrame();
        ASSERT_EQ(m_renderer.batched.size(), 1u);
        expectSameQuad(m_renderer.batched[0], expectedQuad(*sprite));
    }
}

// Renderers without a batch get the quad handed over; it is the one the batch takes, before any
// mapping onto an atlas page.
TEST_P(SpriteQuadTest, HandedOverQuadIsTheOneItReports) {
    Sprite* sprite = make();
    ASSERT_NE(sprite, nullptr);
    vftest::RecordingRenderer recording;
    sprite->visit(&recording, AffineTransform::identity());
    ASSERT_EQ(recording.quads().size(), 1u);
    const Quad& handed = recording.quads()[0].quad;
    const Quad reported = sprite->getQuad();
    expectSameQuad(handed, reported);
    // On an atlas page expectedQuad gives page coordinates while the handed-over quad is still
    // unmapped, so this comparison holds only for textures that stand alone.
    if (!sprite->getTexture()->isAtlasRegion()) expectSameQuad(handed, expectedQuad(*sprite));
}

// The last case turns the sprite by -90 degrees with a negative x scale, which mirrors it through
// its corner positions, while flipY mirrors it through its texture coordinates; both have to
// combine correctly.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteQuadTest,
    ::testing::Values(QuadCase{"Whole", false, {}}, QuadCase{"WholeOnAtlas", true, {}},
                      QuadCase{"Rect", false, {2, 1, 5, 3}}, QuadCase{"RectOnAtlas", true, {2, 1, 5, 3}},
                      QuadCase{"FlippedX", false, {1, 2, 6, 4}, true, false},
                      QuadCase{"FlippedYOnAtlas", true, {1, 2, 6, 4}, false, true},
                      QuadCase{"FlippedBoth", true, {}, true, true},
                      QuadCase{"Tinted", false, {}, false, false, Color3B(200, 100, 50)},
                      QuadCase{"HalfFaded", true, {}, false, false, Color3B(10, 250, 128), 128},
                      QuadCase{"NearlyGone", false, {3, 3, 2, 2}, true, false, Color3B(255, 255, 255), 1},
                      QuadCase{"Turned", true, {}, false, false, Color3B::white(), 255, 33.f},
                      QuadCase{
                          "Mirrored", false, {}, false, true, Color3B::white(), 200, -90.f, {-2.f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
