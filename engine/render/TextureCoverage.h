#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Image;

// Where a picture shows anything, measured once when its pixels are uploaded, so quads can leave out
// what is fully transparent and what a fully opaque part of a later quad hides. Texels count from
// the top-left corner, rows down, in half-open ranges.
struct TextureCoverage {
    struct Span {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    };
    // One band of rows holding non-transparent texels, and a rectangle inside it of fully opaque ones
    // (empty when there is none worth the name).
    struct Band {
        Span content;
        Span opaque;
    };
    static constexpr int kMaxBands = 2;
    // A run of fully transparent rows at least this tall splits the picture into two bands.
    static constexpr int kMinGapRows = 16;

    int width = 0;
    int height = 0;
    // -1: not measured, the whole picture may show and none of it hides anything.
    int bandCount = -1;
    std::array<Band, kMaxBands> bands{};

    bool isMeasured() const { return bandCount >= 0; }
    // Whether some of the picture is known to be fully transparent.
    bool hasTransparentPart() const;

    static TextureCoverage unknown(int width, int height);
    // Every texel fully opaque (a picture without alpha, the white texel).
    static TextureCoverage solid(int width, int height);
    // Reads the alpha of every pixel once.
    static TextureCoverage measure(const Image& image);
};

}  // namespace engine
