/*
 * Turns code points into lines, then pen positions, then textured quads, each stage reading what
 * the one before left in the object. layout splits the text at newlines and has wrapParagraph
 * append the lines; their count and widths give the content size, which placeGlyphs needs to align
 * them. buildQuads comes last and sorts the placed glyphs by atlas page. Each layout call replaces
 * the results of the one before.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/FontAtlas.h"

namespace engine::detail {
namespace {

constexpr char32_t kSpace = U' ';
constexpr char32_t kNewline = U'\n';

// How far the pen moves for `cp` after `previous` (0 at the start of a line).
float advanceOf(FontAtlas& atlas, char32_t previous, char32_t cp) {
    const float kern = previous ? atlas.kerning(previous, cp) : 0.f;
    return atlas.glyph(cp).advance + kern;
}

}  // namespace

void TextLayout::layout(const std::vector<char32_t>& text, FontAtlas& atlas, const Size& box,
                        TextHAlignment h, TextVAlignment v) {
    m_lines.clear();
    const float maxWidth = box.width > 0.f ? box.width : std::numeric_limits<float>::infinity();
    if (!text.empty()) {
        size_t begin = 0;
        while (true) {
            const size_t end =
                std::find(text.begin() + static_cast<ptrdiff_t>(begin), text.end(), kNewline) - text.begin();
            wrapParagraph(text, begin, end, atlas, maxWidth);
            // A newline at the very end still gives a last, empty line: "a\n" goes round once more
            // with begin == end == 2.
            if (end == text.size()) break;
            begin = end + 1;
        }
    }

    float widest = 0.f;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.width);
    const float textHeight = atlas.lineHeight() * static_cast<float>(m_lines.size());
    m_contentSize = Size(box.width > 0.f ? box.width : widest, box.height > 0.f ? box.height : textHeight);

    float top = m_contentSize.height;
    if (box.height > 0.f) {
        // Text taller than the box makes this negative, so it sticks out: with a box of 40 and
        // text of 60, centring puts the top at 50 and the text runs from -10 to 50.
        const float spare = m_contentSize.height - textHeight;
        if (v == TextVAlignment::Center) top -= spare * 0.5f;
        if (v == TextVAlignment::Bottom) top -= spare;
    }
    placeGlyphs(text, atlas, h, top);
    buildQuads(atlas.pageCount());
}

// Fills lines greedily. With glyphs 10 wide, no kerning and a limit of 45, "aa bb cc" overflows at
// the second b (40 + 10), goes back to the first space and gives lines "aa", "bb" and "cc", each
// of width 20.
void TextLayout::wrapParagraph(const std::vector<char32_t>& text, size_t begin, size_t end, FontAtlas& atlas,
                               float maxWidth) {
    if (begin == end) {
        m_lines.push_back({begin, end, 0.f});
        return;
    }
    size_t lineBegin = begin;
    while (lineBegin < end) {
        float pen = 0.f;
        float width = 0.f;  // up to the last glyph that is not a space
        bool hasInk = false;
        // end stands for "no break yet"; a real break is the index of a space, so it is below end.
        size_t lastBreak = end;
        float widthAtBreak = 0.f;
        size_t lineEnd = end;
        char32_t previous = 0;
        for (size_t i = lineBegin; i < end; ++i) {
            const char32_t cp = text[i];
            const float advance = advanceOf(atlas, previous, cp);
            if (cp == kSpace) {
                // Only the first space of a run is a break, so the line ends before the whole run.
                // Spaces that lead a line are no break, and hasInk also means that i - 1 is still
                // on this line.
                if (hasInk && text[i - 1] != kSpace) {
                    lastBreak = i;
                    widthAtBreak = width;
                }
            } else if (hasInk && pen + advance > maxWidth) {
                // The first glyph of a line always stays, so every line makes progress.
                lineEnd = lastBreak != end ? lastBreak : i;
                if (lastBreak != end) width = widthAtBreak;
                break;
            } else {
                width = pen + advance;
                hasInk = true;
            }
            pen += advance;
            previous = cp;
        }
        m_lines.push_back({lineBegin, lineEnd, width});
        if (lineEnd == end) break;
        // The spaces a line was broken at belong to neither line.
        lineBegin = lineEnd;
        while (lineBegin < end && text[lineBegin] == kSpace)
            ++lineBegin;
    }
}

void TextLayout::placeGlyphs(const std::vector<char32_t>& text, FontAtlas& atlas, TextHAlignment h,
                             float top) {
    m_placed.clear();
    // Whole pixels keep the glyphs sharp at scale 1.
    const float firstBaseline = std::round(top - atlas.ascender());
    for (size_t n = 0; n < m_lines.size(); ++n) {
        const Line& line = m_lines[n];
        float x = 0.f;
        if (h == TextHAlignment::Center) x = std::round((m_contentSize.width - line.width) * 0.5f);
        if (h == TextHAlignment::Right) x = std::round(m_contentSize.width - line.width);
        // Rounding the whole offset, not each step, keeps the error from adding up: a line height
        // of 18.4 gives offsets 0, 18, 37 and 55.
        const float baseline = firstBaseline - std::round(atlas.lineHeight() * static_cast<float>(n));
        char32_t previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t cp = text[i];
            const float kern = previous ? atlas.kerning(previous, cp) : 0.f;
            const AtlasGlyph& glyph = atlas.glyph(cp);
            x += kern;
            // x keeps its fraction and only the stored pen is rounded. Glyphs without ink, such as
            // spaces, just move x. The glyph pointer is read again in buildQuads, so it has to
            // stay valid until then.
            if (glyph.ink.size.width > 0.f) m_placed.push_back({&glyph, Vec2(std::round(x), baseline)});
            x += glyph.advance;
            previous = cp;
        }
    }
}

void TextLayout::buildQuads(size_t pageCount) {
    m_quads.clear();
    m_runs.clear();
    // One pass per page makes each page's quads contiguous: glyphs on pages 0, 1, 0 become runs of
    // two quads from 0 and one from 2. Pages without glyphs get no run.
    for (uint32_t page = 0; page < pageCount; ++page) {
        const size_t first = m_quads.size();
        for (const Placed& placed : m_placed) {
            const AtlasGlyph& g = *placed.glyph;
            if (g.page != page) continue;
            const Rect r(placed.pen + g.ink.origin, g.ink.size);
            Quad q;
            // Node space has y up while v grows downwards, so the bottom corners take v1.
            q.bl = {Vec2(r.getMinX(), r.getMinY()), Color4B(), g.u0, g.v1};
            q.br = {Vec2(r.getMaxX(), r.getMinY()), Color4B(), g.u1, g.v1};
            q.tl = {Vec2(r.getMinX(), r.getMaxY()), Color4B(), g.u0, g.v0};
            q.tr = {Vec2(r.getMaxX(), r.getMaxY()), Color4B(), g.u1, g.v0};
            m_quads.push_back(q);
        }
        if (m_quads.size() > first) m_runs.push_back({page, first, m_quads.size() - first});
    }
}

}  // namespace engine::detail
