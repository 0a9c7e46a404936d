/*
 * Checks which quads, blends and render target openings ScrawlTexture sends to the renderer,
 * without a GPU. StampRecorder stands in as the renderer of both the director and the texture
 * cache, notes the calls and passes them on to NullRenderer. The fixture installs it and
 * makeSurface supplies a surface ready to paint; tests then paint and read the recorder.
 * Parameterised suites cover stamp spacing, brush types and calls made without a pen, where the
 * assertion text in the log is what gets compared.
 */
#include "Component/ScrawlTexture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"
#include "support/EngineStage.h"
#include "support/HeadlessDirector.h"

namespace {

constexpr const char* kPen = "UI/pen/solid_32.png";

// The null renderer, also noting every quad (with whether a render target was open) and every
// draw call, and how often a target was opened and closed.
class StampRecorder : public engine::NullRenderer {
public:
    // One recorded quad, reduced to its midpoint and the colour of its bottom-left vertex.
    struct Stamp {
        engine::Vec2 centre;
        engine::Color4B colour;
        bool intoTarget = false;
    };

    // Counts first, then forwards, so the base class still does its own part of the opening.
    void beginRenderTarget(engine::RenderTarget* target, const engine::Rect& area) override {
        ++begins;
        NullRenderer::beginRenderTarget(target, area);
    }
    void endRenderTarget() override {
        ++ends;
        NullRenderer::endRenderTarget();
    }

    int begins = 0;
    int ends = 0;
    std::vector<Stamp> stamps;
    std::vector<engine::BlendFunc> blends;

protected:
    // Opposite corners average to the centre: a 16 wide stamp with corners (2, 12) and (18, 28)
    // gives (10, 20). The target depth is read at the moment the quad arrives, so a quad sent
    // outside an opening is recorded as such.
    void appendQuads(const engine::Quad* quads, size_t count) override {
        for (size_t i = 0; i < count; ++i) {
            const engine::Quad& q = quads[i];
            stamps.push_back({(q.bl.position + q.tr.position) * 0.5f, q.bl.color, renderTargetDepth() > 0});
        }
        NullRenderer::appendQuads(quads, count);
    }
    // One entry per draw call, so the size of blends also tells how well the stamps were batched.
    void drawBatch(const engine::detail::BatchKey& key, size_t quadCount) override {
        blends.push_back(key.blend);
        NullRenderer::drawBatch(key, quadCount);
    }
};

class ScrawlTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(VF_RESOURCE_DIR);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        // Both need the recorder before a test creates its surface or loads the pen, so that
        // textures and drawing go through the same renderer.
        engine::Director::getInstance()->setRenderer(&m_renderer);
        engine::TextureCache::getInstance()->setRenderer(&m_renderer);
    }
    void TearDown() override {
        // Runs while the renderer and director members are still alive, since they are destroyed
        // after TearDown. Root and cached entries are reset afterwards, so the next test starts
        // without this one's lookups.
        vftest::clearEngineStage();
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // A 200 x 100 surface with a pen of scale 0.5, painting allowed.
    ScrawlTexture* makeSurface(BrushType type = kBrushTypePaint) {
        ScrawlTexture* surface = ScrawlTexture::create(200, 100);
        EXPECT_NE(surface, nullptr);
        surface->setUpPen(type, kPen, 0.5f);
        surface->setAllowPaint(true);
        // Openings made during set-up are not counted. The lists of stamps and blends are not
        // reset, so the exact counts in the tests also require that set-up draws no quads.
        m_renderer.begins = m_renderer.ends = 0;
        return surface;
    }

    // Declared before the director, so it is destroyed after it.
    StampRecorder m_renderer;
    vftest::HeadlessDirector m_director;
};

// A new surface has painting switched off; makeSurface turns it on explicitly for the other tests.
TEST_F(ScrawlTextureTest, StartsRefusingToPaint) {
    ScrawlTexture* surface = ScrawlTexture::create(200, 100);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->getAllowPaint());
    EXPECT_EQ(surface->getContentSize(), engine::Size(200, 100));
    EXPECT_STREQ(surface->getClassName(), "ScrawlTexture");
}

// A segment to paint and the stamp centres expected from it, in drawing order.
struct PaintCase {
    const char* name;
    engine::Vec2 from;
    engine::Vec2 to;
    std::vector<engine::Vec2> stamps;
};

// GoogleTest finds this overload through the argument's namespace and shows the case by name in
// its messages.
void PrintTo(const PaintCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrawlPaintTest : public ScrawlTextureTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(ScrawlPaintTest, StampsOneUnitApartInOneOpeningOfTheSurface) {
    ScrawlTexture* surface = makeSurface();
    surface->paint(GetParam().from, GetParam().to);

    // Holds for the cases with no stamps too: the surface is opened and closed once even when the
    // segment is too short to draw.
    EXPECT_EQ(m_renderer.begins, 1);
    EXPECT_EQ(m_renderer.ends, 1);
    ASSERT_EQ(m_renderer.stamps.size(), GetParam().stamps.size());
    for (size_t i = 0; i < GetParam().stamps.size(); ++i) {
        EXPECT_NEAR(m_renderer.stamps[i].centre.x, GetParam().stamps[i].x, 1e-3f) << "stamp " << i;
        EXPECT_NEAR(m_renderer.stamps[i].centre.y, GetParam().stamps[i].y, 1e-3f) << "stamp " << i;
        EXPECT_TRUE(m_renderer.stamps[i].intoTarget) << "stamp " << i;
    }
}

// The stamp count is the segment's length rounded down, starting at the first point and leaving
// out the end. Length 2.5 gives 2 stamps; (0.6, 0.6) is about 0.85 long and gives none. The
// diagonal goes (-3, -4), length 5, so its step is (-0.6, -0.8) and the fifth stamp lands on
// (97.6, 46.8).
INSTANTIATE_TEST_SUITE_P(
    Segments, ScrawlPaintTest,
    ::testing::Values(PaintCase{"same_point", {40, 40}, {40, 40}, {}},
                      PaintCase{"under_one_unit", {40, 40}, {40.6f, 40.6f}, {}},
                      PaintCase{"two_and_a_half", {10, 20}, {12.5f, 20}, {{10, 20}, {11, 20}}},
                      PaintCase{"exactly_two", {10, 20}, {10, 22}, {{10, 20}, {10, 21}}},
                      PaintCase{"diagonal_five",
                                {100, 50},
                                {97, 46},
                                {{100, 50}, {99.4f, 49.2f}, {98.8f, 48.4f}, {98.2f, 47.6f}, {97.6f, 46.8f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrawlTextureTest, PenIsOneSpriteStampedAgainAndAgain) {
    ScrawlTexture* surface = makeSurface();
    surface->paint(engine::Vec2(10, 10), engine::Vec2(60, 10));
    surface->paint(engine::Vec2(60, 10), engine::Vec2(60, 40));
    // 50 stamps for the first segment and 30 for the second. The shared corner (60, 10) is stamped
    // once, by the second, because the first stops at (59, 10).
    ASSERT_EQ(m_renderer.stamps.size(), 80u);
    EXPECT_EQ(m_renderer.begins, 2);
    EXPECT_EQ(m_renderer.ends, 2);
    // Same texture, blend and shader: every stamp of a paint joins one batch.
    EXPECT_EQ(m_renderer.blends.size(), 2u);
}

TEST_F(ScrawlTextureTest, PaintWhileNotAllowedLeavesTheSurfaceAlone) {
    ScrawlTexture* surface = makeSurface();
    surface->setAllowPaint(false);
    surface->paint(engine::Vec2(10, 10), engine::Vec2(60, 10));
    EXPECT_EQ(m_renderer.begins, 0);
    EXPECT_EQ(m_renderer.ends, 0);
    EXPECT_TRUE(m_renderer.stamps.empty());
    // Refusing is silent, unlike painting without a pen, which logs an assertion.
    EXPECT_FALSE(m_director.hasLogLine("Assert failed"));
}

TEST_F(ScrawlTextureTest, PenIsBlackUntilTintedAndScaledBySize) {
    ScrawlTexture* surface = makeSurface();
    // A segment one unit long yields exactly one stamp, so stamps[0] belongs to this paint and
    // stamps[1] to the tinted one.
    surface->paint(engine::Vec2(10, 10), engine::Vec2(11, 10));
    surface->setPenColor(engine::Color3B(255, 0, 0));
    surface->setPenSize(0.25f);
    surface->paint(engine::Vec2(50, 50), engine::Vec2(51, 50));
    ASSERT_EQ(m_renderer.stamps.size(), 2u);
    EXPECT_EQ(m_renderer.stamps[0].colour, engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(m_renderer.stamps[1].colour, engine::Color4B(255, 0, 0, 255));
    // The 32 x 32 pen at scale 0.25 is 8 wide, centred on its point.
    EXPECT_FLOAT_EQ(m_renderer.stamps[1].centre.x, 50.f);
    EXPECT_FALSE(m_director.hasLogLine("Assert failed"));
}

// The type is a plain int so that values outside the named brush types can be cast and tried as
// well.
struct BrushCase {
    int type;
    engine::BlendFunc blend;
};

void PrintTo(const BrushCase& c, std::ostream* out) {
    *out << "brush " << c.type;
}

class ScrawlBrushTest : public ScrawlTextureTest, public ::testing::WithParamInterface<BrushCase> {};

TEST_P(ScrawlBrushTest, SetsThePensBlend) {
    ScrawlTexture* surface = makeSurface(static_cast<BrushType>(GetParam().type));
    surface->paint(engine::Vec2(10, 10), engine::Vec2(12, 10));
    // Both stamps of the two-unit segment share one draw call, hence one blend per paint.
    ASSERT_EQ(m_renderer.blends.size(), 1u);
    EXPECT_EQ(m_renderer.blends[0], GetParam().blend);

    // setBrushType switches it later the same way.
    surface->setBrushType(static_cast<BrushType>(GetParam().type == 0 ? 1 : 0));
    // Comes back from a different type: 0 goes by way of 1, the others by way of 0. The blend must
    // again be the one setUpPen chose.
    surface->setBrushType(static_cast<BrushType>(GetParam().type));
    surface->paint(engine::Vec2(10, 10), engine::Vec2(12, 10));
    ASSERT_EQ(m_renderer.blends.size(), 2u);
    EXPECT_EQ(m_renderer.blends[1], GetParam().blend);
}

// Source plus destination times (1 - source alpha), the usual blend for premultiplied colours.
// With both factors zero the result is zero whatever the pen's pixels hold, so erasing clears the
// full quad.
constexpr engine::BlendFunc kOver{engine::BlendFunc::kOne, engine::BlendFunc::kOneMinusSrcAlpha};
constexpr engine::BlendFunc kErase{engine::BlendFunc::kZero, engine::BlendFunc::kZero};

// Of the tested values 0 alone paints over; 7 and -1 erase just as 1 does.
INSTANTIATE_TEST_SUITE_P(Types, ScrawlBrushTest,
                         ::testing::Values(BrushCase{0, kOver}, BrushCase{1, kErase}, BrushCase{7, kErase},
                                           BrushCase{-1, kErase}));

// The call is a plain function pointer, so the lambdas in the cases can't capture anything and get
// the surface as their argument.
struct NoPenCase {
    const char* name;
    void (*call)(ScrawlTexture*);
    const char* line;
};

void PrintTo(const NoPenCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrawlNoPenTest : public ScrawlTextureTest, public ::testing::WithParamInterface<NoPenCase> {};

TEST_P(ScrawlNoPenTest, LogsTheAssertionAndDrawsNothing) {
    ScrawlTexture* surface = ScrawlTexture::create(200, 100);
    ASSERT_NE(surface, nullptr);
    // With painting allowed, the lacking pen is what stops the paint cases.
    surface->setAllowPaint(true);
    m_renderer.begins = 0;
    GetParam().call(surface);
    // Exactly one line is required, so a repeated assertion fails the test too.
    EXPECT_EQ(m_director.countLogLines(GetParam().line), 1u);
    EXPECT_EQ(m_renderer.begins, 0);
    EXPECT_TRUE(m_renderer.stamps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ScrawlNoPenTest,
    ::testing::Values(NoPenCase{"paint",
                                [](ScrawlTexture* s) { s->paint(engine::Vec2(0, 0), engine::Vec2(5, 0)); },
                                "Assert failed: m_pPen should be setup first."},
                      NoPenCase{"colour", [](ScrawlTexture* s) { s->setPenColor(engine::Color3B(1, 2, 3)); },
                                "Assert failed: m_pPen can not be NULL."},
                      NoPenCase{"size", [](ScrawlTexture* s) { s->setPenSize(2.f); },
                                "Assert failed: m_pPen can not be NULL."},
                      NoPenCase{"brush", [](ScrawlTexture* s) { s->setBrushType(kBrushTypeErase); },
                                "Assert failed: m_pPen can not be NULL."},
                      NoPenCase{"missing_picture",
                                [](ScrawlTexture* s) {
                                    // A failed load leaves the surface without a pen, so the paint
                                    // that follows logs the same assertion as if setUpPen had not
                                    // been called.
                                    s->setUpPen(kBrushTypePaint, "UI/pen/no_such_pen.png", 1.f);
                                    s->paint(engine::Vec2(0, 0), engine::Vec2(5, 0));
                                },
                                "Assert failed: m_pPen should be setup first."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrawlTextureTest, MissingPenPictureIsNamedInTheLog) {
    ScrawlTexture* surface = ScrawlTexture::create(200, 100);
    ASSERT_NE(surface, nullptr);
    // The log has to name the picture, because setUpPen's result isn't looked at here and the
    // later assertion text doesn't say which file was absent.
    surface->setUpPen(kBrushTypePaint, "UI/pen/no_such_pen.png", 1.f);
    EXPECT_TRUE(m_director.hasLogLine("no_such_pen.png"));
}

}  // namespace
