/*
 * Checks how a sprite takes on a picture and turns it into a quad: size, anchor, texture
 * coordinates, vertex colours and batching. The fixture writes two good pictures and one
 * undecodable file, and drawFrame() visits a node tree so that the quad reflects the current state
 * before a case reads it. Because a sprite keeps its quad between draws, one parameterized suite
 * compares a changed sprite with a fresh one, corner by corner. Loading failures are checked
 * through the return value, the unchanged sprite and the log.
 */
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "DrawablesTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// Sprites of pictures in a temporary resource root, drawn through a renderer that only counts.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        // The two pictures differ in both width and height, so a swap that kept the old size would
        // show. The junk file exists but cannot be decoded, which is a different failure from a
        // missing file.
        m_stage.write("wide.png", 8, 4, kRed);
        m_stage.write("tall.png", 6, 10, kBlue);
        m_stage.writeJunk("junk.png");
    }

    // Positions in the quads come out in root units, since the visit starts from the identity
    // transform. Read a quad after this call, as changes to a sprite reach it during the draw.
    void drawFrame(Node* root) {
        m_renderer.beginFrame(Color4F(0, 0, 0, 0));
        root->visit(&m_renderer, AffineTransform::identity());
        m_renderer.endFrame();
    }

    // Comes before the stage so that it is destroyed after it; the stage's destructor still clears
    // engine state tied to this renderer.
    NullRenderer m_renderer;
    PictureStage m_stage{"vf_sprite"};
    LogCapture m_log;
};

TEST_F(SpriteTest, FromFileTakesThePictureSizeCentreAnchorAndName) {
    Sprite* sprite = Sprite::create("wide.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getPictureName(), "wide.png");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::alphaPremultiplied());
    EXPECT_STREQ(sprite->getClassName(), "Sprite");
}

TEST_F(SpriteTest, TextureFromMemoryHasNoPictureNameAndRectChoosesTheSize) {
    Image image;
    fillImage(image, 16, 16, true, [](int, int) { return kWhite; });
    Texture2D* texture = m_renderer.createTexture(image);
    // The content size must follow the 6 x 3 rectangle and not the 16 x 16 texture.
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(4, 2, 6, 3));
    // createTexture() handed this test a reference, which is given up once the sprite has been
    // made.
    texture->release();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 3));
    EXPECT_TRUE(sprite->getPictureName().empty());
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

struct BadFile {
    const char* file;
    // Includes the quotes around the file name, so the log line has to name the file itself.
    const char* logFragment;
};
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.file;
}

class SpriteBadFileTest : public SpriteTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SpriteBadFileTest, CreateReturnsNullWithOneLogLineNamingTheFile) {
    EXPECT_EQ(Sprite::create(GetParam().file), nullptr);
    EXPECT_EQ(m_log.count(GetParam().logFragment), 1u);
}

// A failed swap must change nothing at all: texture, size and picture name are checked together so
// that a half-finished swap is caught.
TEST_P(SpriteBadFileTest, DisplayFrameSwapKeepsTheCurrentPicture) {
    Sprite* sprite = Sprite::create("wide.png");
    ASSERT_NE(sprite, nullptr);
    Texture2D* before = sprite->getTexture();
    EXPECT_FALSE(sprite->setDisplayFrameWithFile(GetParam().file));
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getPictureName(), "wide.png");
    EXPECT_EQ(m_log.count(GetParam().logFragment), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, SpriteBadFileTest,
                         ::testing::Values(BadFile{"missing.png", "'missing.png'"},
                                           BadFile{"junk.png", "'junk.png'"}));

TEST_F(SpriteTest, DisplayFrameSwapShowsTheNewPictureAndTakesItsSize) {
    Sprite* sprite = Sprite::create("wide.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(30, 40);
    ASSERT_TRUE(sprite->setDisplayFrameWithFile("tall.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(6, 10));
    // The cache knows the texture by the file name, so the sprite must be sharing that entry and
    // not holding a second copy.
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->textureForKey("tall.png"));
    EXPECT_EQ(sprite->getPictureName(), "tall.png");
    drawFrame(sprite);
    // Still centred on its position.
    EXPECT_EQ(sprite->getQuad().bl.position, Vec2(27, 35));
    EXPECT_EQ(sprite->getQuad().tr.position, Vec2(33, 45));
}

TEST_F(SpriteTest, FiveHundredSpritesOfOnePictureBatchIntoOneDrawCall) {
    Node* root = Node::create();
    for (int i = 0; i < 500; ++i) {
        Sprite* sprite = Sprite::create("wide.png");
        ASSERT_NE(sprite, nullptr);
        // Rows of 50, spaced 10 units apart, keep the 8 x 4 sprites from overlapping.
        sprite->setPosition(static_cast<float>(i % 50) * 10.f, static_cast<float>(i / 50) * 10.f);
        root->addChild(sprite);
    }
    drawFrame(root);
    // Drawing sprite by sprite would take 500 calls; sharing one texture and blend lets them go
    // out together.
    EXPECT_LE(m_renderer.stats().drawCalls, 2u);
    EXPECT_EQ(m_renderer.stats().quads, 500u);
}

TEST_F(SpriteTest, NothingToDrawWithoutAPicture) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    drawFrame(sprite);
    EXPECT_EQ(m_renderer.stats().quads, 0u);
}

// On a 20 x 10 texture the rectangle spans x 5..15 and y 2..6, so u runs from 5 / 20 to 15 / 20
// and v from 2 / 10 to 6 / 10, with v counted from the top row.
TEST_F(SpriteTest, TextureCoordinatesFollowTheRectAndFlips) {
    Image image;
    fillImage(image, 20, 10, true, [](int, int) { return kWhite; });
    Texture2D* texture = m_renderer.createTexture(image);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(5, 2, 10, 4));
    // The sprite is drawn after this, so it has to hold its own reference to the texture.
    texture->release();
    sprite->setFlippedY(true);
    drawFrame(sprite);
    const Quad& q = sprite->getQuad();
    EXPECT_FLOAT_EQ(q.bl.u, 0.25f);
    EXPECT_FLOAT_EQ(q.br.u, 0.75f);
    // Flipped vertically: the rectangle's top row (v = 0.2) now shows at the bottom.
    EXPECT_FLOAT_EQ(q.bl.v, 0.2f);
    EXPECT_FLOAT_EQ(q.tl.v, 0.6f);
}

// Each change must show in the next draw although the quad is kept between draws: the kept quad must
// equal that of a fresh sprite drawn in the changed state.
struct Change {
    const char* name;
    // Receives the parent as well, because some changes reach the sprite through its parent.
    std::function<void(Node* parent, Sprite* sprite)> apply;
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class SpriteCacheTest : public SpriteTest, public ::testing::WithParamInterface<Change> {};

TEST_P(SpriteCacheTest, KeptQuadFollowsTheChange) {
    Node* parent = Node::create();
    Sprite* kept = Sprite::create("wide.png");
    parent->addChild(kept);
    // This first draw fills the kept quad. Without it there would be no stale state for the change
    // to invalidate.
    drawFrame(parent);
    GetParam().apply(parent, kept);
    drawFrame(parent);

    Node* freshParent = Node::create();
    Sprite* fresh = Sprite::create("wide.png");
    freshParent->addChild(fresh);
    // Here the change comes before the first draw, so this quad is computed from scratch and
    // serves as the reference. A new Change therefore needs no expected numbers.
    GetParam().apply(freshParent, fresh);
    drawFrame(freshParent);

    const Quad& a = kept->getQuad();
    const Quad& b = fresh->getQuad();
    // x and y are pointers to the same corner of the two quads, not coordinates. The first element
    // spells out std::pair so that the list's type can be deduced.
    for (auto [x, y] : {std::pair{&a.bl, &b.bl}, {&a.br, &b.br}, {&a.tl, &b.tl}, {&a.tr, &b.tr}}) {
        EXPECT_EQ(x->position, y->position);
        EXPECT_EQ(x->color, y->color);
        EXPECT_FLOAT_EQ(x->u, y->u);
        EXPECT_FLOAT_EQ(x->v, y->v);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpriteCacheTest,
    ::testing::Values(Change{"ParentMoves", [](Node* p, Sprite*) { p->setPosition(15, 25); }},
                      Change{"Rotates", [](Node*, Sprite* s) { s->setRotation(30); }},
                      Change{"Fades", [](Node*, Sprite* s) { s->setOpacity(128); }},
                      Change{"Tinted", [](Node*, Sprite* s) { s->setColor(Color3B(10, 200, 30)); }},
                      // The sprite's own colour stays; only what it displays changes.
                      Change{"ParentFadesCascading",
                             [](Node* p, Sprite*) {
                                 // Cascading has to be on for the parent's opacity to reach the
                                 // child; the same holds for colour in the next case.
                                 p->setCascadeOpacityEnabled(true);
                                 p->setOpacity(100);
                             }},
                      Change{"ParentTintsCascading",
                             [](Node* p, Sprite*) {
                                 p->setCascadeColorEnabled(true);
                                 p->setColor(Color3B(0, 128, 255));
                             }},
                      Change{"Flipped", [](Node*, Sprite* s) { s->setFlippedX(true); }},
                      Change{"NewRect", [](Node*, Sprite* s) { s->setTextureRect(Rect(2, 1, 4, 2)); }},
                      Change{"NewFrame", [](Node*, Sprite* s) { s->setDisplayFrameWithFile("tall.png"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each channel is scaled by 128 / 255: 200 becomes 100, 100 becomes 50 and 50 becomes 25, while
// alpha stays 128. This matches the premultiplied blend that sprites start with.
TEST_F(SpriteTest, VertexColourIsPremultipliedByOpacity) {
    Sprite* sprite = Sprite::create("wide.png");
    sprite->setColor(Color3B(200, 100, 50));
    sprite->setOpacity(128);
    drawFrame(sprite);
    EXPECT_EQ(sprite->getQuad().bl.color, Color4B(100, 50, 25, 128));
}

}  // namespace
}  // namespace engine::test
