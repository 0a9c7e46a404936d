/*
 * Exercises the texture atlas through a NullRenderer: small pictures share pages, so draws from
 * one page merge into one batch. Most tests create their pictures with `packed`, act on them
 * through the renderer, and read the result from `atlas()` and, after a `beginFrame`/`endFrame`
 * pair, from `recordedCalls()`, which holds the calls of the latest frame alone. Page and twin
 * counts follow the lifetime of the textures, so each test must release what it creates. Except
 * where teardown itself is tested, that happens while the renderer is still alive.
 */
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

using detail::TextureAtlas;

// Side of a page in texels; multiplying a page coordinate in 0..1 by it gives back a texel
// position.
constexpr int kPage = TextureAtlas::kPageSize;

// A packed picture that keeps its pixels, so it can move between pages like a cached one.
Texture2D* packed(Renderer& renderer, int width, int height) {
    // The local reference to the image is dropped even when no texture was made, so the caller has
    // only the returned texture to release, and has to check it for null.
    auto* image = new Image();
    fillImage(*image, width, height, true, [](int, int) { return Color4B(255, 255, 255, 255); });
    Texture2D* texture = renderer.createPackedTexture(*image);
    if (texture) texture->setKeptImage(image);
    image->release();
    return texture;
}

// The cases sit on both sides of the limit: 512x512 still goes on a page, while one side above it
// is enough to stand alone, whether the width (513x4) or the height (4x600).
struct SizeCase {
    int width, height;
    bool onPage;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SizeCase; a
// failing case then prints as 513x4 instead of as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class AtlasSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AtlasSizeTest, SmallPicturesGoOnAPageLargeOnesStandAlone) {
    NullRenderer renderer;
    Texture2D* texture = packed(renderer, GetParam().width, GetParam().height);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->isAtlasRegion(), GetParam().onPage);
    EXPECT_EQ(texture->getPixelsWide(), GetParam().width);
    EXPECT_EQ(texture->getContentSize(), Size(GetParam().width, GetParam().height));
    // Holds for both kinds: a region answers with the name of its page, a large picture with its
    // own.
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(renderer.atlas().pageCount(), GetParam().onPage ? 1u : 0u);
    texture->release();
    EXPECT_EQ(renderer.atlas().pageCount(), 0u);  // an emptied page goes
}

INSTANTIATE_TEST_SUITE_P(Sizes, AtlasSizeTest,
                         ::testing::Values(SizeCase{1, 1, true}, SizeCase{60, 330, true},
                                           SizeCase{512, 512, true}, SizeCase{513, 4, false},
                                           SizeCase{4, 600, false}, SizeCase{1024, 768, false}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and needs them unique, which "60x330" satisfies as long as no size
                             // is listed twice.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(TextureAtlasTest, RegionCoordinatesMapOntoItsPlaceOnThePage) {
    NullRenderer renderer;
    Texture2D* a = packed(renderer, 10, 20);
    Texture2D* b = packed(renderer, 30, 5);
    ASSERT_TRUE(a && b && a->isAtlasRegion() && b->isAtlasRegion());
    // Both pictures have to be on one page, or the spacing check further down would compare
    // positions on different pages and mean nothing.
    EXPECT_EQ(a->getAtlasPage(), b->getAtlasPage());
    EXPECT_EQ(a->getName(), a->getAtlasPage()->getName());
    const Texture2D* regions[] = {a, b};
    for (const Texture2D* r : regions) {
        float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
        // `mapToPage` rewrites its arguments in place. The corner (0,0) must land on the region's
        // origin and (1,1) on its far edge, so for the 10x20 picture at (x, y) the second call
        // gives ((x + 10) / kPage, (y + 20) / kPage).
        r->mapToPage(u0, v0);
        r->mapToPage(u1, v1);
        EXPECT_FLOAT_EQ(u0 * kPage, static_cast<float>(r->getAtlasX()));
        EXPECT_FLOAT_EQ(v0 * kPage, static_cast<float>(r->getAtlasY()));
        EXPECT_FLOAT_EQ(u1 * kPage, static_cast<float>(r->getAtlasX() + r->getPixelsWide()));
        EXPECT_FLOAT_EQ(v1 * kPage, static_cast<float>(r->getAtlasY() + r->getPixelsHigh()));
    }
    // Padded apart: neither region's texels come within two texels of the other's.
    bool apart = a->getAtlasX() + 10 + 2 * TextureAtlas::kPadding <= b->getAtlasX() ||
                 b->getAtlasX() + 30 + 2 * TextureAtlas::kPadding <= a->getAtlasX() ||
                 a->getAtlasY() + 20 + 2 * TextureAtlas::kPadding <= b->getAtlasY() ||
                 b->getAtlasY() + 5 + 2 * TextureAtlas::kPadding <= a->getAtlasY();
    // One of the four comparisons is enough: rectangles separated along one axis cannot touch,
    // even if they share rows or columns on the other.
    EXPECT_TRUE(apart);
    a->release();
    b->release();
}

TEST(TextureAtlasTest, PicturesOfOnePageAndColourQuadsBatchTogether) {
    NullRenderer renderer;
    Texture2D* a = packed(renderer, 8, 8);
    Texture2D* b = packed(renderer, 16, 4);
    Image image;
    fillImage(image, 8, 8, true, [](int, int) { return Color4B(255, 0, 0, 255); });
    Texture2D* own = renderer.createTexture(image);
    ASSERT_TRUE(a && b && own);
    Quad quad = quadOver(Rect(0, 0, 8, 8));
    const BlendFunc blend = BlendFunc::alphaPremultiplied();

    renderer.beginFrame(Color4F());
    for (int i = 0; i < 10; ++i) {
        // Alternating two pictures of one page must not split the batch, nor must the white
        // texture and the null texture drawn between them: both have to be served from that same
        // page.
        renderer.drawQuads(&quad, 1, i % 2 ? b : a, blend);
        renderer.drawQuads(&quad, 1, renderer.whiteTexture(), blend);
        renderer.drawQuads(&quad, 1, nullptr, blend);
    }
    renderer.endFrame();
    ASSERT_EQ(renderer.recordedCalls().size(), 1u);
    EXPECT_EQ(renderer.recordedCalls()[0].texture, a->getAtlasPage()->getName());
    // Ten rounds of three draws, one quad each, all merged into a single call.
    EXPECT_EQ(renderer.recordedCalls()[0].quads, 30u);

    // A texture of its own still splits; a colour quad after it keeps to the plain white texture.
    renderer.beginFrame(Color4F());
    renderer.drawQuads(&quad, 1, a, blend);
    renderer.drawQuads(&quad, 1, own, blend);
    // With a texture of its own in front there is no page to borrow white from, so this quad opens
    // a call with the plain white texture, and `b` after it has to open another. That makes four
    // calls: page, own, white, page.
    renderer.drawQuads(&quad, 1, nullptr, blend);
    renderer.drawQuads(&quad, 1, b, blend);
    renderer.endFrame();
    ASSERT_EQ(renderer.recordedCalls().size(), 4u);
    EXPECT_EQ(renderer.recordedCalls()[2].texture, renderer.whiteTexture()->getName());
    a->release();
    b->release();
    own->release();
}

TEST(TextureAtlasTest, AFullPageOpensAnotherAndFreedRoomIsReused) {
    NullRenderer renderer;
    // 500 + padding: four to a page, beside the white texel.
    std::vector<Texture2D*> big;
    for (int i = 0; i < 5; ++i)
        big.push_back(packed(renderer, 500, 500));
    // The fifth picture finds no room beside the other four and opens the second page.
    EXPECT_EQ(renderer.atlas().pageCount(), 2u);
    EXPECT_EQ(big[0]->getAtlasPage(), big[3]->getAtlasPage());
    EXPECT_NE(big[0]->getAtlasPage(), big[4]->getAtlasPage());

    // The page of the last picture comes first, so a gap on an older page waits...
    const int x = big[1]->getAtlasX();
    const int y = big[1]->getAtlasY();
    Texture2D* firstPage = big[1]->getAtlasPage();
    // From here until `again` takes the slot, `big[1]` points at a released picture, so nothing
    // may use that element in between. Its page stays because three other pictures still live
    // there.
    big[1]->release();
    for (int i = 0; i < 3; ++i)
        big.push_back(packed(renderer, 500, 500));
    // The second page held one picture (index 4); indices 5 to 7 fill it up to four, although the
    // older page has a gap of exactly the right size.
    EXPECT_EQ(big[7]->getAtlasPage(), big[4]->getAtlasPage());
    EXPECT_EQ(renderer.atlas().pageCount(), 2u);
    // ...until that page is full.
    Texture2D* again = packed(renderer, 500, 500);
    EXPECT_EQ(again->getAtlasPage(), firstPage);
    // The gap is the only spot left for a 500x500 picture, so the freed room must be handed out
    // again at the very same corner.
    EXPECT_EQ(again->getAtlasX(), x);
    EXPECT_EQ(again->getAtlasY(), y);
    big[1] = again;

    // Indices 4 to 7 are all the pictures of the second page, so it disappears; index 0 to 3, with
    // `again` among them, then empty the older one.
    for (size_t i = 4; i < big.size(); ++i)
        big[i]->release();
    EXPECT_EQ(renderer.atlas().pageCount(), 1u);
    for (int i = 0; i < 4; ++i)
        big[i]->release();
    EXPECT_EQ(renderer.atlas().pageCount(), 0u);
}

// Two pictures on different pages: `first` on a page filled up after it, `second` (too large to get a
// twin itself) on the next.
struct TwoPages {
    // The order of creation makes the split: `first` is packed while there is room, the four large
    // pictures use that room up, and `second` at 260x260 then has to go elsewhere. Tests still
    // assert that the two pages differ, since this rests on how the packer places things.
    explicit TwoPages(Renderer& renderer, int side = 8, bool keepPixels = true) {
        Image image;
        fillImage(image, side, side, true, [](int, int) { return Color4B(255, 0, 0, 255); });
        // Without `keepPixels` the texture never gets a kept image, which leaves the atlas nothing
        // to copy a twin from.
        first = keepPixels ? packed(renderer, side, side) : renderer.createPackedTexture(image);
        for (int i = 0; i < 4; ++i)
            fill.push_back(packed(renderer, 500, 500));
        second = packed(renderer, 260, 260);
    }
    ~TwoPages() {
        for (Texture2D* t : fill)
            t->release();
        // The null checks let a test release a picture early, provided it also clears the pointer.
        // Declare this object after the renderer, so that it is destroyed before it.
        if (first) first->release();
        if (second) second->release();
    }
    Texture2D* first = nullptr;
    Texture2D* second = nullptr;
    std::vector<Texture2D*> fill;
};

// Draws `pairs` times second, then first, each with its blend.
void drawAlternating(NullRenderer& renderer, const TwoPages& pictures, int pairs,
                     const BlendFunc& firstBlend = BlendFunc::alphaPremultiplied()) {
    // Starting with `second` means every draw of `first` interrupts a batch of the other page, so
    // n pairs give n such breaks and, unmerged, 2n calls. Zero pairs still run an empty frame,
    // which lets time pass for the atlas.
    Quad quad = quadOver(Rect(0, 0, 8, 8));
    renderer.beginFrame(Color4F());
    for (int i = 0; i < pairs; ++i) {
        renderer.drawQuads(&quad, 1, pictures.second, BlendFunc::alphaPremultiplied());
        renderer.drawQuads(&quad, 1, pictures.first, firstBlend);
    }
    renderer.endFrame();
}

TEST(TextureAtlasTest, APictureThatKeepsBreakingAnotherPagesBatchesGetsATwinThere) {
    NullRenderer renderer;
    TwoPages pictures(renderer);
    ASSERT_TRUE(pictures.first && pictures.second);
    Texture2D* home = pictures.first->getAtlasPage();
    Texture2D* other = pictures.second->getAtlasPage();
    ASSERT_NE(home, other);

    // Three breaks are too few for a twin, so each of the six draws remains a call of its own.
    drawAlternating(renderer, pictures, 3);
    EXPECT_EQ(renderer.recordedCalls().size(), 6u);
    EXPECT_EQ(renderer.atlas().twinCount(), 0u);
    // The first picture's breaks of the other page's batch add up over frames.
    drawAlternating(renderer, pictures, 10);
    // Three breaks from the earlier frame and ten from this one add up to thirteen, enough for one
    // twin; a single twin also shows that `second` got none on the home page.
    EXPECT_EQ(renderer.atlas().twinCount(), 1u);
    drawAlternating(renderer, pictures, 10);
    // With the twin in place from the start of the frame, all twenty quads come from the other
    // page and merge.
    ASSERT_EQ(renderer.recordedCalls().size(), 1u);
    EXPECT_EQ(renderer.recordedCalls()[0].texture, other->getName());
    EXPECT_EQ(renderer.recordedCalls()[0].quads, 20u);
    // The picture itself stays where it was; drawn alone it still comes from its own page.
    EXPECT_EQ(pictures.first->getAtlasPage(), home);
    Quad quad = quadOver(Rect(0, 0, 8, 8));
    renderer.beginFrame(Color4F());
    renderer.drawQuads(&quad, 1, pictures.first, BlendFunc::alphaPremultiplied());
    renderer.endFrame();
    ASSERT_EQ(renderer.recordedCalls().size(), 1u);
    EXPECT_EQ(renderer.recordedCalls()[0].texture, home->getName());

    // The twin goes with its picture.
    pictures.first->release();
    // Cleared so that the destructor of TwoPages does not release it a second time.
    pictures.first = nullptr;
    EXPECT_EQ(renderer.atlas().twinCount(), 0u);
}

// Each case spoils one condition for a twin and leaves the others met, so a twin appearing points
// straight at the condition that is no longer kept.
TEST(TextureAtlasTest, TwinsAreOnlyMadeForPicturesThatQualify) {
    struct Case {
        const char* name;
        int side;
        bool keepPixels;
        bool otherBlend;
        int framesApart;  // frames without breaks between the two frames that break
    };
    const Case cases[] = {
        {"too large", 260, true, false, 0},
        {"nothing to copy from", 8, false, false, 0},
        {"broken by its blend as well", 8, true, true, 0},
        {"breaks forgotten in between", 8, true, false, TextureAtlas::kForgetFrames + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullRenderer renderer;
        TwoPages pictures(renderer, c.side, c.keepPixels);
        ASSERT_TRUE(pictures.first && pictures.second);
        ASSERT_NE(pictures.first->getAtlasPage(), pictures.second->getAtlasPage());
        // Differing blends split the batch even on a shared page, so a twin would gain nothing and
        // these breaks must not count towards one.
        const BlendFunc blend = c.otherBlend ? BlendFunc::additive() : BlendFunc::alphaPremultiplied();
        // In the last case two frames of half the threshold each would add up to it if the empty
        // frames between them did not make the atlas forget. The other cases get half and then the
        // full threshold, well past what would normally suffice.
        const int half = TextureAtlas::kBreaksForTwin / 2;
        drawAlternating(renderer, pictures, half, blend);
        for (int i = 0; i < c.framesApart; ++i)
            drawAlternating(renderer, pictures, 0);
        drawAlternating(renderer, pictures, c.framesApart > 0 ? half : TextureAtlas::kBreaksForTwin, blend);
        EXPECT_EQ(renderer.atlas().twinCount(), 0u);
        // Two calls per pair in the last frame: nothing was merged behind the twin count's back.
        EXPECT_EQ(renderer.recordedCalls().size(),
                  2u * (c.framesApart > 0 ? half : TextureAtlas::kBreaksForTwin));
    }
}

TEST(TextureAtlasTest, AnAliasedPictureMovesToAnAliasedPage) {
    NullRenderer renderer;
    Texture2D* smooth = packed(renderer, 8, 8);
    Texture2D* sharp = packed(renderer, 8, 8);
    ASSERT_TRUE(smooth && sharp);
    // The filter belongs to the whole page texture, so one region cannot change it alone; the
    // picture has to be copied to a page with the wanted filter, leaving `smooth` undisturbed.
    renderer.setTextureAntiAlias(sharp, false);
    ASSERT_TRUE(sharp->isAtlasRegion());
    EXPECT_FALSE(sharp->isAntiAlias());
    EXPECT_FALSE(sharp->getAtlasPage()->isAntiAlias());
    EXPECT_TRUE(smooth->getAtlasPage()->isAntiAlias());
    EXPECT_EQ(renderer.atlas().pageCount(), 2u);

    Texture2D* sharp2 = packed(renderer, 4, 4);
    renderer.setTextureAntiAlias(sharp2, false);
    EXPECT_EQ(sharp2->getAtlasPage(), sharp->getAtlasPage());  // aliased pictures share their page
    renderer.setTextureAntiAlias(sharp2, true);
    EXPECT_EQ(sharp2->getAtlasPage(), smooth->getAtlasPage());

    // Without a source to copy from it cannot move: it keeps its filter and says so.
    Image image;
    fillImage(image, 4, 4, true, [](int, int) { return Color4B(255, 255, 255, 255); });
    Texture2D* sourceless = renderer.createPackedTexture(image);
    LogCapture log;
    renderer.setTextureAntiAlias(sourceless, false);
    // The refusal must be logged exactly once, and the next check shows the picture still on a
    // smooth page.
    EXPECT_EQ(log.count("keeps its filter"), 1u);
    EXPECT_TRUE(sourceless->getAtlasPage()->isAntiAlias());
    for (Texture2D* t : {smooth, sharp, sharp2, sourceless})
        t->release();
}

TEST(TextureAtlasTest, UpdatingARegionKeepsItsPlaceOrMovesItOut) {
    NullRenderer renderer;
    Texture2D* region = packed(renderer, 8, 8);
    ASSERT_NE(region, nullptr);
    const int x = region->getAtlasX();
    Image same;
    fillImage(same, 8, 8, false, [](int, int) { return Color4B(0, 255, 0, 128); });
    // The same 8x8 size lets the new pixels be written over the old ones, so the region does not
    // move.
    EXPECT_TRUE(renderer.updateTexture(region, same));
    EXPECT_TRUE(region->isAtlasRegion());
    EXPECT_EQ(region->getAtlasX(), x);

    Image other;
    fillImage(other, 20, 6, true, [](int, int) { return Color4B(0, 0, 0, 0); });
    EXPECT_TRUE(renderer.updateTexture(region, other));
    EXPECT_TRUE(region->isAtlasRegion());
    EXPECT_EQ(region->getPixelsWide(), 20);

    Image large;
    // Not fully transparent, or its quad would be left out.
    fillImage(large, 600, 8, true, [](int, int) { return Color4B(0, 0, 0, 255); });
    EXPECT_TRUE(renderer.updateTexture(region, large));
    EXPECT_FALSE(region->isAtlasRegion());
    EXPECT_EQ(region->getPixelsWide(), 600);
    // At 600 texels wide the picture no longer fits the limit and leaves the atlas. It was the
    // only region, so its page goes too, while the Texture2D pointer held by the caller stays
    // valid.
    EXPECT_EQ(renderer.atlas().pageCount(), 0u);
    Quad quad = quadOver(Rect(0, 0, 8, 8));
    renderer.beginFrame(Color4F());
    renderer.drawQuads(&quad, 1, region, BlendFunc::alphaPremultiplied());
    renderer.endFrame();
    ASSERT_EQ(renderer.recordedCalls().size(), 1u);
    EXPECT_EQ(renderer.recordedCalls()[0].texture, region->getName());
    region->release();
}

TEST(TextureAtlasTest, RegionsOutlivingTheirRendererAreDetached) {
    // Held by pointer so that the renderer can be destroyed while a region is still referenced.
    auto renderer = std::make_unique<NullRenderer>();
    Texture2D* region = packed(*renderer, 8, 8);
    ASSERT_TRUE(region && region->isAtlasRegion());
    renderer.reset();
    EXPECT_EQ(region->getOwner(), nullptr);
    EXPECT_FALSE(region->isAtlasRegion());
    // The page is gone, so there is no name left to draw with; the size is kept, and the last
    // release must work without an owner.
    EXPECT_EQ(region->getName(), 0u);
    EXPECT_EQ(region->getPixelsWide(), 8);
    region->release();
}

}  // namespace
}  // namespace engine::test
