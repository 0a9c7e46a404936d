/*
 * Renders glyphs on first request and packs their coverage into square pages, filling each page in
 * rows from the top. Lookups go through a map, so a character reaches the font face and the packer
 * once, even when it turns out blank. Packing only writes to memory and marks the page dirty;
 * prepareTextures uploads later, so it has to run after the glyphs of a draw were requested and
 * before their page textures are used.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererBase.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {
namespace {

constexpr int kMinPageSide = 512;
constexpr int kMaxPageSide = 4096;
// Transparent pixels around each glyph, so smooth sampling of a scaled label never picks up a
// neighbour.
constexpr int kPadding = 1;

}  // namespace

FontAtlas* FontAtlas::create(const std::string& fullPath, int pixelSize) {
    std::unique_ptr<FontFace> face = FontFace::create(fullPath, pixelSize);
    return face ? new FontAtlas(fullPath, std::move(face)) : nullptr;
}

FontAtlas::FontAtlas(const std::string& fullPath, std::unique_ptr<FontFace> face)
    : m_fullPath(fullPath), m_face(std::move(face)) {
    // Room for a few rows of the largest glyphs, so big sizes do not spread one word over many pages.
    m_pageSide = kMinPageSide;
    // Doubling from 512 keeps the side a power of two: a line height of 200 asks for 800 pixels,
    // so the side becomes 1024. Growth stops at 4096 however large the font is.
    while (m_pageSide < kMaxPageSide && m_pageSide < 4.f * m_face->lineHeight())
        m_pageSide *= 2;
}

FontAtlas::~FontAtlas() {
    for (Page& page : m_pages) {
        safeRelease(page.texture);
        safeRelease(page.pixels);
    }
}

const AtlasGlyph& FontAtlas::glyph(char32_t cp) {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end()) return it->second;
    GlyphBitmap bitmap;
    // The result can be ignored because a failed render leaves an empty glyph without advance,
    // which is stored like any other and not tried again.
    m_face->renderGlyph(cp, bitmap);
    return m_glyphs.emplace(cp, pack(cp, bitmap)).first->second;
}

AtlasGlyph FontAtlas::pack(char32_t cp, const GlyphBitmap& bitmap) {
    AtlasGlyph glyph;
    glyph.advance = bitmap.advance;
    if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;
    const int w = bitmap.width + 2 * kPadding;
    const int h = bitmap.height + 2 * kPadding;
    if (w > m_pageSide || h > m_pageSide) {
        if (!m_reportedOversize)
            logWarning("FontAtlas: glyph U+%04X of '%s' at %d px is larger than a page; drawn as blank",
                       static_cast<unsigned>(cp), m_fullPath.c_str(), pixelSize());
        m_reportedOversize = true;
        return glyph;
    }
    if (m_pages.empty()) addPage();
    // With a side of 512, a 22-pixel cell at x 500 would end at 522, so it opens a new row below
    // the tallest cell of the current one.
    if (m_shelfX + w > m_pageSide) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight;
        m_shelfHeight = 0;
    }
    // Checked for each glyph, not just at a new row, since a taller one can overrun the bottom
    // from a row already begun. Earlier pages are not revisited.
    if (m_shelfY + h > m_pageSide) addPage();

    Page& page = m_pages.back();
    const int left = m_shelfX + kPadding;
    const int top = m_shelfY + kPadding;
    uint8_t* pixels = page.pixels->getMutableData();
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* src = bitmap.coverage.data() + static_cast<size_t>(y) * bitmap.width;
        uint8_t* dst = pixels + (static_cast<size_t>(top + y) * m_pageSide + left) * 4;
        for (int x = 0; x < bitmap.width; ++x, dst += 4)
            dst[0] = dst[1] = dst[2] = dst[3] = src[x];
    }
    page.dirty = true;
    page.failedFor = nullptr;
    m_shelfX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);

    const float side = static_cast<float>(m_pageSide);
    // The bottom edge is bearingY minus height: a glyph rising 10 pixels with 13 rows starts at
    // -3, below the baseline.
    glyph.ink = Rect(static_cast<float>(bitmap.bearingX), static_cast<float>(bitmap.bearingY - bitmap.height),
                     static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    glyph.u0 = static_cast<float>(left) / side;
    glyph.u1 = static_cast<float>(left + bitmap.width) / side;
    glyph.v0 = static_cast<float>(top) / side;
    glyph.v1 = static_cast<float>(top + bitmap.height) / side;
    glyph.page = static_cast<uint32_t>(m_pages.size() - 1);
    return glyph;
}

void FontAtlas::addPage() {
    const std::vector<uint8_t> clear(static_cast<size_t>(m_pageSide) * m_pageSide * 4, 0);
    Page page;
    page.pixels = new Image();
    page.pixels->initWithRawData(clear.data(), m_pageSide, m_pageSide, true);
    m_pages.push_back(page);
    m_shelfX = 0;
    m_shelfY = 0;
    m_shelfHeight = 0;
}

void FontAtlas::prepareTextures(Renderer* renderer) {
    if (!renderer) return;
    for (Page& page : m_pages)
        preparePage(page, renderer);
}

void FontAtlas::preparePage(Page& page, Renderer* renderer) {
    const bool ours = page.texture && static_cast<Renderer*>(page.texture->getOwner()) == renderer;
    // A page whose upload failed stays dirty but is skipped for this renderer; a new glyph from
    // pack clears failedFor and allows another try.
    if ((ours && !page.dirty) || page.failedFor == renderer) return;
    if (ours && renderer->updateTexture(page.texture, *page.pixels)) {
        page.dirty = false;
        return;
    }
    // A texture of a renderer that went away (or of another one) cannot be updated; start afresh.
    safeRelease(page.texture);
    // On an atlas page when it fits one, so labels can batch with the pictures around them.
    page.texture = renderer->createPackedTexture(*page.pixels);
    if (!page.texture) {
        page.failedFor = renderer;
        return;
    }
    page.texture->setKeptImage(page.pixels);
    page.dirty = false;
}

}  // namespace engine::detail
