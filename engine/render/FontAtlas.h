#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/FontFace.h"

namespace engine {

class Image;
class Renderer;
class Texture2D;

namespace detail {

// Where a glyph's picture sits in the atlas and how it stands on the baseline.
struct AtlasGlyph {
    Rect ink;  // in pixels relative to the pen on the baseline, y up; empty for spaces
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;  // v0 is the top edge
    float advance = 0.f;
    uint32_t page = 0;
};

// The glyphs of one font at one pixel size, rendered once each on first use and packed in rows onto
// square pages of white coverage (premultiplied: every channel holds the coverage), so a vertex
// colour tints them. Each page is one texture; the pixels stay in memory as the texture's kept image,
// which lets the renderer restore it after a lost context and lets the atlas move to another renderer.
class FontAtlas : public Ref {
public:
    // Null when the font cannot be opened at that size.
    static FontAtlas* create(const std::string& fullPath, int pixelSize);
    ~FontAtlas() override;

    const std::string& fullPath() const { return m_fullPath; }
    int pixelSize() const { return m_face->pixelSize(); }
    float lineHeight() const { return m_face->lineHeight(); }
    float ascender() const { return m_face->ascender(); }
    float kerning(char32_t left, char32_t right) const { return m_face->kerning(left, right); }
    int pageSide() const { return m_pageSide; }

    // The glyph for `cp`, rendered and packed the first time it is asked for. The reference stays
    // valid for the atlas's life.
    const AtlasGlyph& glyph(char32_t cp);
    size_t glyphCount() const { return m_glyphs.size(); }

    // Gives every page a texture made by `renderer`, uploading pages that are new, belong to another
    // renderer, or gained glyphs since their last upload. Cheap when nothing changed.
    void prepareTextures(Renderer* renderer);
    size_t pageCount() const { return m_pages.size(); }
    // Null until prepareTextures succeeded for the page.
    Texture2D* pageTexture(size_t page) const {
        return page < m_pages.size() ? m_pages[page].texture : nullptr;
    }

private:
    struct Page {
        Image* pixels = nullptr;
        Texture2D* texture = nullptr;
        bool dirty = true;
        const Renderer* failedFor = nullptr;  // an upload failed here; not retried every frame
    };

    FontAtlas(const std::string& fullPath, std::unique_ptr<FontFace> face);
    AtlasGlyph pack(char32_t cp, const GlyphBitmap& bitmap);
    void addPage();
    void preparePage(Page& page, Renderer* renderer);

    std::string m_fullPath;
    std::unique_ptr<FontFace> m_face;
    int m_pageSide = 0;
    std::unordered_map<char32_t, AtlasGlyph> m_glyphs;
    std::vector<Page> m_pages;
    // The shelf being filled on the last page, in pixels from its top-left corner.
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
    bool m_reportedOversize = false;
};

}  // namespace detail
}  // namespace engine
