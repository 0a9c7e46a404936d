/*
 * Runs render textures on NullRenderer and checks the counts it reports, such as quads, open
 * render targets and pixels filled, since no picture is looked at here. The first tests cover
 * creation, the pairing of begin and end, a change of renderer and the observing of background
 * notifications. The later ones show a texture on a 1024 x 768 screen and measure the share
 * filled, which tells how much of the texture counts as drawn into. A texture belongs to the
 * renderer in use when it was created, so tests that draw call useRenderer before create.
 */
#include "engine/nodes/RenderTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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
    // Not in use until a test passes it to the stage. It is declared before the stage so that it
    // is destroyed after it.
    NullRenderer m_renderer;
    PictureStage m_stage{"vf_render_texture"};
    LogCapture m_log;
};

// No useRenderer call comes first, so the texture is created without a target. It still has its
// size and a sprite, and the calls that would need pixels report failure by returning false or
// null.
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
    // The notifications must also pass without effect when there are no pixels to keep or restore.
    NotificationCenter::getInstance()->postNotification("event_come_to_background");
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    EXPECT_FALSE(std::filesystem::exists(m_stage.root() / "writable" / "shot.jpg"));
}

// One zero side is enough to be refused: create returns null and logs the size as width by height.
TEST_F(RenderTextureTest, RefusesAnEmptySize) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(m_log.count("cannot make a 0x10 picture"), 1u);
}

TEST_F(RenderTextureTest, ShowsItsTargetThroughItsSpriteCentredOnItself) {
    m_stage.useRenderer(&m_renderer);
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    texture->setPosition(100, 100);
    // An opaque clear makes the whole picture count as drawn; a texture left fresh would fill
    // nothing when shown.
    texture->clear(1, 1, 1, 1);
    m_renderer.beginFrame(Color4F());
    texture->visit(&m_renderer, AffineTransform::identity());
    m_renderer.endFrame();
    EXPECT_EQ(m_renderer.stats().quads, 1u);
    // A 64 x 32 picture centred on (100, 100) reaches 32 to each side and 16 up and down, giving x
    // 68..132 and y 84..116.
    EXPECT_EQ(texture->getSprite()->getQuad().bl.position, Vec2(68, 84));
    EXPECT_EQ(texture->getSprite()->getQuad().tr.position, Vec2(132, 116));
}

TEST_F(RenderTextureTest, BeginAndEndPairUpAndAStrayEndIsLogged) {
    m_stage.useRenderer(&m_renderer);
    RenderTexture* texture = RenderTexture::create(16, 16);
    texture->begin();
    EXPECT_EQ(m_renderer.renderTargetDepth(), 1u);
    texture->end();
    // The second end has no begin to match. It has to leave the depth at 0 and only log.
    texture->end();
    EXPECT_EQ(m_renderer.renderTargetDepth(), 0u);
    EXPECT_EQ(m_log.count("end without begin"), 1u);
}

TEST_F(RenderTextureTest, ARendererSwitchMakesItANoOpWithALogLine) {
    m_stage.useRenderer(&m_renderer);
    RenderTexture* texture = RenderTexture::create(16, 16);
    NullRenderer other;
    m_stage.useRenderer(&other);
    // The texture was made with m_renderer while `other` is in use now, so begin must open a
    // target on neither of them.
    texture->begin();
    EXPECT_EQ(other.renderTargetDepth(), 0u);
    EXPECT_EQ(m_renderer.renderTargetDepth(), 0u);
    EXPECT_EQ(m_log.count("the renderer it was made with is gone"), 1u);
    // `other` is a local and dies before the fixture's members, so the stage has to let go of it
    // first.
    m_stage.useRenderer(&m_renderer);
}

struct KeepCase {
    bool keep;
    // How many observers the texture itself adds for the background notification.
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
    // Taken before the texture exists, so observers already registered by others do not affect the
    // comparison.
    const size_t before = center->observerCount("event_come_to_background");
    RenderTexture* texture = RenderTexture::create(16, 16);
    // Keeping is on from the start. Setting it to true again must not register a second observer,
    // which is why that case expects exactly one more than before.
    EXPECT_TRUE(texture->isKeepingPixelsAcrossContextLoss());
    texture->setKeepPixelsAcrossContextLoss(GetParam().keep);
    EXPECT_EQ(center->observerCount("event_come_to_background"), before + GetParam().observers);
    // Compares presence only, with no count taken beforehand, so the case without keeping needs
    // that nobody else observes the foreground notification.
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
    // The extra reference carries the texture past the clearing of the pool, so the release below
    // is the last one and destroys it at a known point.
    texture->retain();
    AutoreleasePool::getInstance().clear();
    texture->release();
    EXPECT_EQ(center->observerCount("event_come_to_background"), before);
    // An observer left behind would be called here on a destroyed object.
    center->postNotification("event_come_to_background");
}

// Screen-sized render textures on a 1024 x 768 screen of as many design units, with what was drawn
// into them given as rectangles of the texture's own pixels.
class RenderTextureFillTest : public RenderTextureTest {
public:
    static constexpr double kScreen = 1024.0 * 768.0;

protected:
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        // One design unit is one pixel, so the share a rectangle fills follows directly from its
        // size.
        m_renderer.setViewport(1024, 768, Rect(0.f, 0.f, 1024.f, 768.f));
    }

    RenderTexture* makeTexture() {
        RenderTexture* texture = RenderTexture::create(1024, 768);
        EXPECT_NE(texture, nullptr);
        // Centred on the screen, so the texture's own pixels and the screen's have the same
        // coordinates.
        texture->setPosition(512, 384);
        return texture;
    }

public:
    // Draws one white quad into whichever surface is current: a texture that has been begun, or
    // else the screen. Texture coordinate v runs downwards, 1 at the bottom edge and 0 at the top.
    void drawRect(const Rect& rect) {
        const Color4B white(255, 255, 255, 255);
        Quad quad;
        quad.bl = {rect.origin, white, 0.f, 1.f};
        quad.br = {Vec2(rect.getMaxX(), rect.getMinY()), white, 1.f, 1.f};
        quad.tl = {Vec2(rect.getMinX(), rect.getMaxY()), white, 0.f, 0.f};
        quad.tr = {Vec2(rect.getMaxX(), rect.getMaxY()), white, 1.f, 0.f};
        m_renderer.drawQuads(&quad, 1, m_renderer.whiteTexture(), BlendFunc::alphaPremultiplied());
    }

    // Public because the prepare functions in the case table call it from outside the class.
    void stroke(RenderTexture* texture, const Rect& rect) {
        texture->begin();
        drawRect(rect);
        texture->end();
    }

protected:
    // The screen's pixels filled by showing `texture`, as a share of the screen.
    double shownFill(RenderTexture* texture) {
        m_renderer.beginFrame(Color4F());
        texture->visit(&m_renderer, AffineTransform::identity());
        m_renderer.endFrame();
        // The expectations rely on the count covering this frame alone, without the strokes made
        // into the texture earlier.
        return m_renderer.pixelsFilled() / kScreen;
    }
};

struct FillCase {
    const char* name;
    // Brings the fresh texture into the state under test; the fixture is passed along so that it
    // can call stroke.
    std::function<void(RenderTexture*, RenderTextureFillTest&)> prepare;
    double atLeast;  // share of the screen filled when shown
    // Equal bounds ask for an exact share; a gap between them leaves room for a margin round the
    // drawn area.
    double atMost;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderTextureFillCases : public RenderTextureFillTest,
                               public ::testing::WithParamInterface<FillCase> {};

// What shows is what was drawn since the last transparent clear, and the whole picture wherever
// drawing only that part could show something else.
TEST_P(RenderTextureFillCases, ShowsOnlyTheAreaDrawnInto) {
    RenderTexture* texture = makeTexture();
    GetParam().prepare(texture, *this);
    const double shown = shownFill(texture);
    EXPECT_GE(shown, GetParam().atLeast);
    EXPECT_LE(shown, GetParam().atMost);
}

const Rect kSmall(100.f, 100.f, 20.f, 20.f);
// 400 of 786432 pixels, about 0.0005. The upper bound of 0.01 used with it allows some 7864
// pixels, far below a full screen.
constexpr double kSmallShare = 20.0 * 20.0 / RenderTextureFillTest::kScreen;

INSTANTIATE_TEST_SUITE_P(
    Rules, RenderTextureFillCases,
    ::testing::Values(FillCase{"Fresh", [](RenderTexture*, RenderTextureFillTest&) {}, 0.0, 0.0},
                      FillCase{"ClearedAfterAStroke",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   f.stroke(t, kSmall);
                                   t->clear(0, 0, 0, 0);
                               },
                               0.0, 0.0},
                      FillCase{"ClearedToAColour",
                               [](RenderTexture* t, RenderTextureFillTest&) { t->clear(0, 0, 1, 1); }, 1.0,
                               1.0},
                      FillCase{"OneSmallStroke",
                               [](RenderTexture* t, RenderTextureFillTest& f) { f.stroke(t, kSmall); },
                               kSmallShare, 0.01},
                      FillCase{"StrokeAfterATransparentBeginWithClear",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   // The opaque clear first makes the whole picture count as
                                   // drawn. The transparent beginWithClear has to reset that
                                   // although nothing is drawn before its end, leaving only the
                                   // later stroke.
                                   t->clear(1, 1, 1, 1);
                                   t->beginWithClear(0, 0, 0, 0);
                                   t->end();
                                   f.stroke(t, kSmall);
                               },
                               kSmallShare, 0.01},
                      FillCase{"TwoStrokesApart",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   f.stroke(t, kSmall);
                                   // The drawn area is held as one rectangle round both strokes: x
                                   // 100..920 and y 100..620, or 820 x 520 pixels, about 0.54 of
                                   // the screen. Two separate areas would fill only about 0.001.
                                   f.stroke(t, Rect(900.f, 600.f, 20.f, 20.f));
                               },
                               0.5, 1.0},
                      FillCase{"StrokeOffTheEdgeKeepsInside",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   // The rectangle spans -500..20 on both axes, but only its 0..20
                                   // corner lies in the texture, the same 400 pixels as kSmall.
                                   f.stroke(t, Rect(-500.f, -500.f, 520.f, 520.f));
                               },
                               kSmallShare, 0.01},
                      // A blend that writes transparent black over the screen must see every pixel.
                      FillCase{"BlendThatReplaces",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   f.stroke(t, kSmall);
                                   t->getSprite()->setBlendFunc(BlendFunc::disable());
                               },
                               1.0, 1.0},
                      // The sprite no longer maps the texture's pixels onto the node's own coordinates.
                      FillCase{"SpriteMoved",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   f.stroke(t, kSmall);
                                   // The whole picture is now centred on a corner of the screen,
                                   // so 512 x 384 of its pixels remain visible, exactly a quarter.
                                   t->getSprite()->setPosition(Vec2(0.f, 0.f));
                               },
                               0.25, 0.25},
                      FillCase{"SpriteFlipped",
                               [](RenderTexture* t, RenderTextureFillTest& f) {
                                   f.stroke(t, kSmall);
                                   // A flip breaks that mapping as well, so the whole picture is
                                   // drawn again.
                                   t->getSprite()->setFlippedY(true);
                               },
                               1.0, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Copying one texture into another under a scissor counts only the part that shows as drawn, so the
// copy stays as small as its source.
TEST_F(RenderTextureFillTest, ACopyIntoAnotherTextureStaysSmall) {
    RenderTexture* source = makeTexture();
    RenderTexture* copy = makeTexture();
    stroke(source, kSmall);
    copy->begin();
    // Only the source's small drawn area may be passed on. If its whole picture were drawn, the
    // copy would count as full although nearly all of it is transparent.
    source->visit(&m_renderer, AffineTransform::identity());
    copy->end();
    EXPECT_GE(shownFill(copy), kSmallShare);
    EXPECT_LE(shownFill(copy), 0.01);
}

// A scissor pushed on the screen does not limit what counts as drawn inside a texture begun in it,
// and one pushed inside a texture limits it.
TEST_F(RenderTextureFillTest, ScissorsLimitTheDrawnAreaOfTheirOwnSurfaceOnly) {
    RenderTexture* outside = makeTexture();
    m_renderer.pushScissor(kSmall);
    // The scissor belongs to the screen, so the full rectangle counts. Were it applied here, the
    // share shown would be about 0.0005 and not 1.
    stroke(outside, Rect(0.f, 0.f, 1024.f, 768.f));
    m_renderer.popScissor();
    EXPECT_DOUBLE_EQ(shownFill(outside), 1.0);

    RenderTexture* inside = makeTexture();
    inside->begin();
    m_renderer.pushScissor(kSmall);
    // The same full rectangle, now under a scissor of the texture's own, counts only for the 20 x
    // 20 pixels let through.
    drawRect(Rect(0.f, 0.f, 1024.f, 768.f));
    m_renderer.popScissor();
    inside->end();
    EXPECT_LE(shownFill(inside), 0.01);
}

// A texture that dies while drawn into leaves nothing behind that later draws would grow.
TEST_F(RenderTextureFillTest, ATargetDestroyedWhileDrawnIntoIsForgotten) {
    RenderTexture* kept = makeTexture();
    kept->begin();
    {
        // Goes out of scope after its begin and without an end, so it is destroyed while it is the
        // current target, nested inside `kept`.
        std::unique_ptr<RenderTarget> doomed = m_renderer.createRenderTarget(64, 64);
        m_renderer.beginRenderTarget(doomed.get(), Rect(0.f, 0.f, 64.f, 64.f));
    }
    // With the dead target dropped, `kept` is current again and this rectangle has to count as
    // drawn into it.
    drawRect(kSmall);
    kept->end();
    EXPECT_GE(shownFill(kept), kSmallShare);
    EXPECT_EQ(m_log.count("destroyed while drawn into"), 1u);
}

}  // namespace
}  // namespace engine::test
