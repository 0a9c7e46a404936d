#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAlignment.h"

namespace engine::detail {

class FontAtlas;
struct AtlasGlyph;

// Consecutive quads of a layout that use the same atlas page, so they can go in one draw.
struct GlyphRun {
    uint32_t page = 0;
    size_t first = 0;
    size_t count = 0;
};

// Breaks text into lines and places its glyphs, in the label's node space (origin at the lower left
// of the content, y up). Lines break at "\n", and when a box width is given, at the last space that
// keeps the line inside it; a word wider than the box is broken between characters. A box dimension
// of 0 means "as large as the text" on that axis. The buffers are reused from one layout to the next.
class TextLayout {
public:
    void layout(const std::vector<char32_t>& text, FontAtlas& atlas, const Size& box, TextHAlignment h,
                TextVAlignment v);

    const Size& contentSize() const { return m_contentSize; }
    size_t lineCount() const { return m_lines.size(); }
    // Width of each line without its trailing spaces, in pixels.
    float lineWidth(size_t line) const { return line < m_lines.size() ? m_lines[line].width : 0.f; }
    // Glyph quads with white vertex colours, grouped by page as `runs` lists them.
    const std::vector<Quad>& quads() const { return m_quads; }
    const std::vector<GlyphRun>& runs() const { return m_runs; }

private:
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.f;
    };
    struct Placed {
        const AtlasGlyph* glyph = nullptr;
        Vec2 pen;
    };

    void wrapParagraph(const std::vector<char32_t>& text, size_t begin, size_t end, FontAtlas& atlas,
                       float maxWidth);
    void placeGlyphs(const std::vector<char32_t>& text, FontAtlas& atlas, TextHAlignment h, float top);
    void buildQuads(size_t pageCount);

    std::vector<Line> m_lines;
    std::vector<Placed> m_placed;
    std::vector<Quad> m_quads;
    std::vector<GlyphRun> m_runs;
    Size m_contentSize;
};

}  // namespace engine::detail
