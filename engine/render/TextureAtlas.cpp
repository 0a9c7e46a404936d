/*
 * Packs small pictures onto shared page textures and keeps track of who lives where. place finds a
 * slot and writes the pixels through blit, which every write to a page uses; remove gives the slot
 * back and drops a page once it holds no regions or twins. noteBreak counts how often a region and
 * a page are reported together and in time puts a copy of the region, a twin, on that page.
 * Regions belong to others and are held as plain pointers, while pages, white texels and twins are
 * released here, so a region has to be removed before it dies.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/RendererBase.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

TextureAtlas::TextureAtlas(RendererBase& renderer) : m_renderer(renderer) {
    m_breaks.reserve(32);
}

TextureAtlas::~TextureAtlas() {
    shutdown();
}

bool TextureAtlas::fits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

TextureAtlas::Page* TextureAtlas::pageFor(const Texture2D* texture) {
    auto it = std::find_if(m_pages.begin(), m_pages.end(),
                           [&](const auto& page) { return page->texture == texture; });
    return it != m_pages.end() ? it->get() : nullptr;
}

TextureAtlas::Page* TextureAtlas::pageOf(const Texture2D& region) {
    return pageFor(region.getAtlasPage());
}

// Expects a region that is on no page yet, since an old slot would be neither freed nor unlisted.
// On failure the region is left as it was.
bool TextureAtlas::place(Texture2D& region, const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (!fits(width, height) || !image.getData() ||
        image.getDataLength() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    // The packer deals in padded rectangles and the region in the picture inside, hence the
    // kPadding added to positions here and subtracted wherever a slot is freed or rewritten. Were
    // kPadding 2, a 30 x 20 picture would take a 34 x 24 slot, and at slot (0, 0) its texels would
    // start at (2, 2).
    const int paddedWide = width + 2 * kPadding;
    const int paddedHigh = height + 2 * kPadding;
    const bool smooth = region.isAntiAlias();
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    // The page of the last picture first: pictures decoded together (a scene's) are mostly drawn
    // together, and filling gaps left on older pages would scatter them.
    Page*& recent = m_recent[smooth ? 1 : 0];
    if (recent && recent->packer.insert(paddedWide, paddedHigh, x, y)) page = recent;
    for (auto& candidate : m_pages) {
        if (page) break;
        // A page has one filter for everything on it, so only pages with the region's own setting
        // will do.
        if (candidate.get() != recent && candidate->texture->isAntiAlias() == smooth &&
            candidate->packer.insert(paddedWide, paddedHigh, x, y)) {
            page = candidate.get();
        }
    }
    if (!page) {
        page = openPage(smooth);
        if (!page) return false;
        page->packer.insert(paddedWide, paddedHigh, x, y);
    }
    if (!blit(*page->texture, x, y, image)) {
        page->packer.remove(x, y);
        // A page just opened for this picture would otherwise stay behind with nothing on it.
        if (page->regions.empty() && page->twins.empty()) dropPage(page);
        return false;
    }
    recent = page;
    // Size before region: setAtlasRegion works out the scale from it.
    region.setSize(width, height);
    region.setAtlasRegion(page->texture, x + kPadding, y + kPadding);
    region.setReportedUnusable(false);
    page->regions.push_back(&region);
    return true;
}

TextureAtlas::Page* TextureAtlas::openPage(bool smooth) {
    Texture2D* texture = m_renderer.createAtlasPage(kPageSize, smooth);
    if (!texture) return nullptr;
    auto page = std::make_unique<Page>();
    page->texture = texture;
    int x = 0;
    int y = 0;
    // The white texel takes its slot before any picture. It is in neither regions nor twins, so it
    // does not keep a page alive.
    page->packer.insert(1 + 2 * kPadding, 1 + 2 * kPadding, x, y);
    page->white = Texture2D::createDetached(1, 1, true);
    page->white->setAtlasRegion(texture, x + kPadding, y + kPadding);
    if (!blitWhite(*page)) {
        page->white->release();
        texture->release();
        return nullptr;
    }
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

bool TextureAtlas::blitWhite(const Page& page) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Image image;
    return image.initWithRawData(white, 1, 1, true) &&
           blit(*page.texture, page.white->getAtlasX() - kPadding, page.white->getAtlasY() - kPadding, image);
}

const Texture2D* TextureAtlas::whiteOn(const Texture2D* page) const {
    for (const auto& candidate : m_pages) {
        if (candidate->texture == page) return candidate->white;
    }
    return nullptr;
}

const Texture2D* TextureAtlas::twinOn(const Texture2D& region, const Texture2D* page) const {
    for (const auto& candidate : m_pages) {
        if (candidate->texture != page) continue;
        for (const Twin& twin : candidate->twins) {
            if (twin.original == &region) return twin.copy;
        }
        return nullptr;
    }
    return nullptr;
}

// Returns null until the count for this pair reaches kBreaksForTwin, then tries to make the twin.
// It does not look for an existing one; twinOn does that.
const Texture2D* TextureAtlas::noteBreak(const Texture2D& region, const Texture2D& page) {
    Breaks* entry = nullptr;
    for (Breaks& breaks : m_breaks) {
        if (breaks.region != &region || breaks.page != &page) continue;
        if (breaks.count == kRefused) return nullptr;
        entry = &breaks;
        break;
    }
    if (!entry) entry = &m_breaks.emplace_back(Breaks{&region, &page, 0, m_frame});
    entry->frame = m_frame;
    if (++entry->count < kBreaksForTwin) return nullptr;
    Page* target = pageFor(&page);
    const Texture2D* twin = target ? makeTwin(region, *target) : nullptr;
    // Not tried again: each try reads the picture's source.
    if (!twin) entry->count = kRefused;
    return twin;
}

// Fails without side effects when the region is on no page or already on this one, when the
// filters differ, the picture is too large, its source is gone or has changed size, or the page is
// full. The twin keeps a plain pointer to its original, which is why remove clears twins first.
const Texture2D* TextureAtlas::makeTwin(const Texture2D& region, Page& page) {
    const Texture2D* home = region.getAtlasPage();
    if (!home || home == page.texture || home->isAntiAlias() != page.texture->isAntiAlias()) return nullptr;
    const int width = region.getPixelsWide();
    const int height = region.getPixelsHigh();
    if (width * height > kMaxTwinTexels) return nullptr;
    Image image;
    if (!region.loadSourceImage(image) || image.getWidth() != width || image.getHeight() != height)
        return nullptr;
    int x = 0;
    int y = 0;
    if (!page.packer.insert(width + 2 * kPadding, height + 2 * kPadding, x, y)) return nullptr;
    if (!blit(*page.texture, x, y, image)) {
        page.packer.remove(x, y);
        return nullptr;
    }
    // The copy has no owner and no source of its own, so reload reads the original's pixels for
    // it. It is marked premultiplied because blit writes it that way.
    Texture2D* copy = Texture2D::createDetached(width, height, true);
    copy->setAntiAliasFlag(page.texture->isAntiAlias());
    copy->setAtlasRegion(page.texture, x + kPadding, y + kPadding);
    page.twins.push_back({&region, copy});
    return copy;
}

void TextureAtlas::newFrame() {
    ++m_frame;
    // Counts carry over from frame to frame and lapse only after more than kForgetFrames frames
    // without a new break. Refused pairs stay until their region or page goes, so the source is
    // not read again.
    std::erase_if(m_breaks, [&](const Breaks& breaks) {
        return breaks.count != kRefused && m_frame - breaks.frame > kForgetFrames;
    });
}

size_t TextureAtlas::twinCount() const {
    size_t count = 0;
    for (const auto& page : m_pages)
        count += page->twins.size();
    return count;
}

void TextureAtlas::removeTwins(const Texture2D& region) {
    // dropPage erases from m_pages, so emptied pages are collected here and dropped after the
    // loop.
    std::vector<Page*> emptied;
    for (auto& page : m_pages) {
        const size_t before = page->twins.size();
        std::erase_if(page->twins, [&](const Twin& twin) {
            if (twin.original != &region) return false;
            page->packer.remove(twin.copy->getAtlasX() - kPadding, twin.copy->getAtlasY() - kPadding);
            // The copy's page pointer is not retained, so it is cleared in case someone else still
            // holds the copy when the page goes.
            twin.copy->setAtlasRegion(nullptr, 0, 0);
            twin.copy->release();
            return true;
        });
        if (page->twins.size() != before && page->regions.empty() && page->twins.empty())
            emptied.push_back(page.get());
    }
    for (Page* page : emptied)
        dropPage(page);
}

// A null argument matches nothing. Entries are compared by address, so a stale one could pass its
// count or refusal to a new texture at the same address.
void TextureAtlas::forgetBreaks(const Texture2D* region, const Texture2D* page) {
    std::erase_if(m_breaks, [&](const Breaks& breaks) {
        return (region && breaks.region == region) || (page && breaks.page == page);
    });
}

// Writes new pixels of the same size over the region and its twins, so that all copies show the
// same picture. It stops at the first failure, when some copies may already be new.
bool TextureAtlas::redraw(Texture2D& region, const Image& image) {
    if (!pageOf(region) || !blitRegion(region, image)) return false;
    for (const auto& page : m_pages) {
        for (const Twin& twin : page->twins) {
            if (twin.original == &region && !redraw(*twin.copy, image)) return false;
        }
    }
    return true;
}

bool TextureAtlas::blitRegion(Texture2D& region, const Image& image) {
    if (image.getWidth() != region.getPixelsWide() || image.getHeight() != region.getPixelsHigh())
        return false;
    return blit(*region.getAtlasPage(), region.getAtlasX() - kPadding, region.getAtlasY() - kPadding, image);
}

// (x, y) is the corner of the padded slot, not of the picture. The picture must be at least 1 x 1,
// as the clamp and the edge copies need a last row and a last texel.
bool TextureAtlas::blit(Texture2D& page, int x, int y, const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    const int paddedWide = width + 2 * kPadding;
    const int paddedHigh = height + 2 * kPadding;
    if (!image.getData() ||
        image.getDataLength() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    const bool premultiply = !image.isPremultipliedAlpha() && image.hasAlpha();
    m_scratch.resize(static_cast<size_t>(paddedWide) * paddedHigh * 4);
    uint8_t* out = m_scratch.data();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int py = 0; py < paddedHigh; ++py) {
        // Rows above and below repeat the edge rows: with kPadding 1 and 3 rows, py 0 to 4 reads
        // rows 0, 0, 1, 2, 2. This keeps smooth filtering at the border from picking up a
        // neighbour's texels.
        const int sy = std::clamp(py - kPadding, 0, height - 1);
        const uint8_t* row = image.getData() + static_cast<size_t>(sy) * rowBytes;
        uint8_t* body = out + kPadding * 4;
        if (premultiply) {
            for (int px = 0; px < width; ++px) {
                const uint8_t* in = row + static_cast<size_t>(px) * 4;
                uint8_t* texel = body + static_cast<size_t>(px) * 4;
                const unsigned a = in[3];
                // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where
                // plain division would give 100. Alpha 255 leaves the colour unchanged.
                texel[0] = static_cast<uint8_t>((in[0] * a + 127) / 255);
                texel[1] = static_cast<uint8_t>((in[1] * a + 127) / 255);
                texel[2] = static_cast<uint8_t>((in[2] * a + 127) / 255);
                texel[3] = static_cast<uint8_t>(a);
            }
        } else {
            // Most pictures come premultiplied: their rows copy whole (a glyph page is 512 texels wide).
            std::copy(row, row + rowBytes, body);
        }
        // The padding repeats the edge texels as they ended up on the page.
        for (int p = 0; p < kPadding; ++p) {
            std::copy(body, body + 4, out + p * 4);
            std::copy(body + rowBytes - 4, body + rowBytes, body + rowBytes + p * 4);
        }
        out += static_cast<size_t>(paddedWide) * 4;
    }
    return m_renderer.uploadAtlasPixels(page, x, y, paddedWide, paddedHigh, m_scratch.data());
}

void TextureAtlas::remove(Texture2D& region) {
    Page* page = pageOf(region);
    if (!page) return;
    // A region listed in page->regions keeps this page from being dropped by removeTwins, so it is
    // unlisted only afterwards and `page` stays valid down to the last check.
    removeTwins(region);
    forgetBreaks(&region, nullptr);
    page->packer.remove(region.getAtlasX() - kPadding, region.getAtlasY() - kPadding);
    std::erase(page->regions, &region);
    region.setAtlasRegion(nullptr, 0, 0);
    if (page->regions.empty() && page->twins.empty()) dropPage(page);
}

void TextureAtlas::dropPage(Page* page) {
    auto it = std::find_if(m_pages.begin(), m_pages.end(), [&](const auto& p) { return p.get() == page; });
    if (it == m_pages.end()) return;
    // The page leaves m_pages before anything is released, so a lookup made while its texture dies
    // no longer finds it.
    std::unique_ptr<Page> dropped = std::move(*it);
    m_pages.erase(it);
    for (Page*& recent : m_recent) {
        if (recent == page) recent = nullptr;
    }
    forgetBreaks(nullptr, dropped->texture);
    for (Twin& twin : dropped->twins) {
        twin.copy->setAtlasRegion(nullptr, 0, 0);
        twin.copy->release();
    }
    dropped->white->release();
    dropped->texture->release();
}

// Gives each page new storage and its white texel, then rewrites the pictures from their sources.
// Positions and packers stay as they were, so mapped coordinates still hold. A failure is counted
// and the rest goes on; on a page that could not be made, twins count as pictures too.
TextureAtlas::ReloadLosses TextureAtlas::reload() {
    ReloadLosses losses;
    // Every page before any picture: a region's twins may sit on a later page.
    std::vector<Page*> made;
    made.reserve(m_pages.size());
    for (auto& page : m_pages) {
        if (m_renderer.allocateAtlasPage(*page->texture) && blitWhite(*page)) {
            made.push_back(page.get());
            continue;
        }
        ++losses.pagesNotMade;
        losses.picturesOnPagesNotMade += page->regions.size() + page->twins.size();
    }
    for (Page* page : made) {
        for (Texture2D* region : page->regions)
            writeBack(*region, *region, losses);
        for (const Twin& twin : page->twins)
            writeBack(*twin.original, *twin.copy, losses);
    }
    return losses;
}

void TextureAtlas::writeBack(const Texture2D& source, Texture2D& region, ReloadLosses& losses) {
    Image image;
    // The slot was cut for the old size, so a source that has since changed size counts as
    // missing.
    if (!source.loadSourceImage(image) || image.getWidth() != region.getPixelsWide() ||
        image.getHeight() != region.getPixelsHigh()) {
        ++losses.picturesWithoutSource;
        return;
    }
    if (!blitRegion(region, image)) ++losses.picturesNotWritten;
}

// Regions are detached, not released, since others own them; without an owner their destructors no
// longer call the renderer. The lists are emptied first, so a second call, such as the
// destructor's, finds nothing to do.
void TextureAtlas::shutdown() {
    std::vector<std::unique_ptr<Page>> pages;
    pages.swap(m_pages);
    m_breaks.clear();
    m_recent[0] = m_recent[1] = nullptr;
    for (auto& page : pages) {
        for (Texture2D* region : page->regions)
            region->detach();
        for (Twin& twin : page->twins) {
            twin.copy->setAtlasRegion(nullptr, 0, 0);
            twin.copy->release();
        }
        page->white->release();
        page->texture->release();
    }
}

}  // namespace engine::detail
