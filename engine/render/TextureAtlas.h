#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ShelfPacker.h"

namespace engine {

class Image;
class Texture2D;

namespace detail {

class RendererBase;

// Shares a few large page textures among small pictures so that quads showing different pictures of
// one page batch into one draw call. Pages are 1024 texels square (4 MB each, within every GLES2
// device's texture limit) and take pictures of at most 512 texels a side; larger ones keep a
// texture of their own. Each region is padded with copies of its edge texels, so linear filtering at
// its border never samples a neighbour. Smooth and aliased pictures use separate pages, since the
// filter belongs to the page. No page keeps its pixels in memory: after a lost context every region
// is blitted again from its source. Every page also holds a white texel, so untextured quads (colour
// layers) can join a batch of any page.
//
// A small picture that keeps breaking batches of another page (a particle drawn among a scene's
// sprites loaded much later, frame after frame) gets a twin there: a copy of its pixels, read again
// from its source, on that page if it has room. The renderer then draws it from whichever copy the
// pending batch is on, so what shows is the same.
class TextureAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxSide = 512;
    // Edge texels repeated around each region; two survive the rounding of mediump texture coordinates.
    static constexpr int kPadding = 2;

    explicit TextureAtlas(RendererBase& renderer);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    static bool fits(int width, int height);
    // Makes `region` a region on a page of its filter showing `image`, opening a page when none has
    // room; false when the picture does not fit or a page cannot be made or written.
    bool place(Texture2D& region, const Image& image);
    // Writes `image` (of the region's size) over the region's pixels and its twins'.
    bool redraw(Texture2D& region, const Image& image);
    // Frees the region's space and its twins'; a page left empty goes.
    void remove(Texture2D& region);
    // What a reload could not bring back, by cause.
    struct ReloadLosses {
        size_t pagesNotMade = 0;
        size_t picturesOnPagesNotMade = 0;  // regions and twins, which stay blank
        size_t picturesWithoutSource = 0;   // no source, or one of another size now
        size_t picturesNotWritten = 0;      // the source loaded, writing it to its page failed
    };
    // Makes every page again after a lost context and writes each picture back from its source.
    ReloadLosses reload();
    // Detaches every region and lets the pages go (the renderer is shutting down).
    void shutdown();

    size_t pageCount() const { return m_pages.size(); }
    // The white texel's region on `page`, or null when `page` is not one of this atlas's pages.
    const Texture2D* whiteOn(const Texture2D* page) const;

    // Breaks of one page's batch by one picture that make a twin, when no more than kForgetFrames
    // frames pass between them (a frame of an animation shows for a few frames each turn); and the
    // largest picture (in texels) that gets twins, so copies take little of a page.
    static constexpr int kBreaksForTwin = 8;
    static constexpr uint32_t kForgetFrames = 60;
    static constexpr int kMaxTwinTexels = 256 * 256;
    // The copy of `region` on `page`, or null.
    const Texture2D* twinOn(const Texture2D& region, const Texture2D* page) const;
    // Quads of `region` broke a batch of `page`; returns the twin when this break made one.
    const Texture2D* noteBreak(const Texture2D& region, const Texture2D& page);
    // Forgets the breaks of pairs that did not break for kForgetFrames frames.
    void newFrame();
    size_t twinCount() const;

private:
    struct Twin {
        const Texture2D* original = nullptr;
        Texture2D* copy = nullptr;  // retained; has no owner, like the white texel
    };
    struct Page {
        Texture2D* texture = nullptr;  // retained
        Texture2D* white = nullptr;    // retained; has no owner, since the page is its only user
        ShelfPacker packer{kPageSize, kPageSize};
        std::vector<Texture2D*> regions;
        std::vector<Twin> twins;  // copies of regions of other pages
    };
    struct Breaks {
        const Texture2D* region = nullptr;
        const Texture2D* page = nullptr;
        int count = 0;       // or kRefused for good
        uint32_t frame = 0;  // the last frame that counted
    };
    static constexpr int kRefused = -1;

    Page* pageOf(const Texture2D& region);
    Page* pageFor(const Texture2D* texture);
    const Texture2D* makeTwin(const Texture2D& region, Page& page);
    void removeTwins(const Texture2D& region);
    void forgetBreaks(const Texture2D* region, const Texture2D* page);
    bool blit(Texture2D& page, int x, int y, const Image& image);
    // Writes `image` where `region` sits on its page, when the sizes agree.
    bool blitRegion(Texture2D& region, const Image& image);
    void writeBack(const Texture2D& source, Texture2D& region, ReloadLosses& losses);
    Page* openPage(bool smooth);
    bool blitWhite(const Page& page);
    void dropPage(Page* page);

    RendererBase& m_renderer;
    std::vector<std::unique_ptr<Page>> m_pages;
    Page* m_recent[2] = {};  // the page of the last placement, aliased and smooth
    std::vector<Breaks> m_breaks;
    uint32_t m_frame = 0;
    std::vector<uint8_t> m_scratch;
};

}  // namespace detail
}  // namespace engine
