/*
 * Cuts the page into full-width strips stacked from y = 0 and fills each from the left. insert
 * looks for a gap with findGap, then records its choice with occupy or starts a new strip at the
 * end, which keeps the strips in order of y. remove undoes one insert, given the position it
 * returned.
 */
#include "engine/render/ShelfPacker.h"

#include <algorithm>

namespace engine::detail {

ShelfPacker::ShelfPacker(int width, int height) : m_width(width), m_height(height) {}

int ShelfPacker::findGap(const Shelf& shelf, int width) const {
    int x = 0;
    for (const Span& span : shelf.spans) {
        // x is the right edge of the span before, which holds only while the spans are sorted.
        if (span.x - x >= width) return x;
        x = span.x + span.width;
    }
    return m_width - x >= width ? x : -1;
}

void ShelfPacker::occupy(Shelf& shelf, int x, int width) {
    auto at = std::lower_bound(shelf.spans.begin(), shelf.spans.end(), x,
                               [](const Span& span, int left) { return span.x < left; });
    shelf.spans.insert(at, Span{x, width});
}

bool ShelfPacker::insert(int width, int height, int& x, int& y) {
    if (width <= 0 || height <= 0 || width > m_width || height > m_height) return false;
    // The lowest shelf tall enough wastes the least height; a much taller one is only a last resort,
    // since a fresh shelf of the right height keeps the page's remaining height for others.
    Shelf* best = nullptr;
    int bestX = -1;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height < height || (best && shelf.height >= best->height)) continue;
        int gap = findGap(shelf, width);
        if (gap < 0) continue;
        best = &shelf;
        bestX = gap;
    }
    const int top = m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height;
    const bool roomForShelf = m_height - top >= height;
    // A shelf up to one and a half times the height fits well: 20 joins one of 30 (60 <= 60),
    // while for one of 31 a new shelf is tried first.
    if (best && (best->height * 2 <= height * 3 || !roomForShelf)) {
        occupy(*best, bestX, width);
        x = bestX;
        y = best->y;
        return true;
    }
    if (!roomForShelf) return false;
    m_shelves.push_back(Shelf{top, height, {Span{0, width}}});
    x = 0;
    y = top;
    return true;
}

bool ShelfPacker::remove(int x, int y) {
    auto shelf = std::find_if(m_shelves.begin(), m_shelves.end(), [&](const Shelf& s) { return s.y == y; });
    if (shelf == m_shelves.end()) return false;
    auto span =
        std::find_if(shelf->spans.begin(), shelf->spans.end(), [&](const Span& s) { return s.x == x; });
    if (span == shelf->spans.end()) return false;
    shelf->spans.erase(span);
    // An emptied shelf in the middle keeps its strip until those after it are gone.
    while (!m_shelves.empty() && m_shelves.back().spans.empty())
        m_shelves.pop_back();
    return true;
}

}  // namespace engine::detail
