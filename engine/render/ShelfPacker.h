#pragma once

#include <vector>

namespace engine::detail {

// Places rectangles on a fixed-size page in horizontal shelves. Freed rectangles leave gaps that
// later ones of no greater height reuse; a trailing shelf left empty gives its height back.
class ShelfPacker {
public:
    ShelfPacker(int width, int height);

    // Finds room for a width x height rectangle; false when the page has none.
    bool insert(int width, int height, int& x, int& y);
    // Frees a rectangle insert placed at (x, y); false when there is none there.
    bool remove(int x, int y);
    bool empty() const { return m_shelves.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    struct Span {
        int x = 0;
        int width = 0;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        std::vector<Span> spans;  // sorted by x, never overlapping
    };

    // The left edge of the first gap of `width` in `shelf`, or -1.
    int findGap(const Shelf& shelf, int width) const;
    static void occupy(Shelf& shelf, int x, int width);

    int m_width;
    int m_height;
    std::vector<Shelf> m_shelves;  // sorted by y
};

}  // namespace engine::detail
