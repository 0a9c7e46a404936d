#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace engine::detail {

struct FreeTypeLibrary;

// One glyph as FreeType renders it: 8-bit coverage, rows from the top, placed relative to the pen on
// the baseline (y up). Glyphs without ink (spaces) have a zero size.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;  // pen to the left edge
    int bearingY = 0;  // baseline up to the top edge
    float advance = 0.f;
    std::vector<uint8_t> coverage;
};

// A font file opened by FreeType at one pixel size. The file's bytes stay with the face, since
// FreeType reads them lazily.
class FontFace {
public:
    // Null when the file cannot be read or is not a font FreeType can scale to `pixelSize`; the
    // caller logs with the name it was given.
    static std::unique_ptr<FontFace> create(const std::string& fullPath, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return m_pixelSize; }
    // Baseline-to-baseline distance and the height above the baseline, in pixels.
    float lineHeight() const { return m_lineHeight; }
    float ascender() const { return m_ascender; }

    // Renders `cp`, or the font's missing-glyph shape when it has none; false only when FreeType fails,
    // and then `out` is an empty glyph without advance.
    bool renderGlyph(char32_t cp, GlyphBitmap& out) const;
    // The pair adjustment to add to the pen between `left` and `right`, in pixels.
    float kerning(char32_t left, char32_t right) const;

private:
    FontFace() = default;

    std::shared_ptr<FreeTypeLibrary> m_library;
    std::vector<uint8_t> m_fileData;
    FT_FaceRec_* m_face = nullptr;
    int m_pixelSize = 0;
    float m_lineHeight = 0.f;
    float m_ascender = 0.f;
    bool m_hasKerning = false;
};

}  // namespace engine::detail
