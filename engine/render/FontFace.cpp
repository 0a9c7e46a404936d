/*
 * Opens a font file through FreeType at one pixel size and turns characters into 8-bit coverage
 * bitmaps with metrics in pixels. FontFace::create reads the file, opens the face and sets its
 * size; renderGlyph and kerning then use that face without checking it, so they need a face that
 * create returned. Each face owns its file bytes and a share of one FreeType library. Rendering
 * goes through the face's single glyph slot, which the next load overwrites, so the pixels are
 * copied out before returning.
 */
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"

namespace engine::detail {

// FreeType wants one library handle for all its faces, and it must outlive every face, whatever order
// the static caches holding faces are destroyed in; so each face keeps a share of it.
struct FreeTypeLibrary {
    FT_Library handle = nullptr;
    ~FreeTypeLibrary() {
        if (handle) FT_Done_FreeType(handle);
    }
};

namespace {

std::shared_ptr<FreeTypeLibrary> sharedLibrary() {
    // Weak, so the library closes with its last face; a later call then starts a new one.
    static std::weak_ptr<FreeTypeLibrary> current;
    std::shared_ptr<FreeTypeLibrary> library = current.lock();
    if (library) return library;
    library = std::make_shared<FreeTypeLibrary>();
    if (FT_Init_FreeType(&library->handle) != 0) {
        library->handle = nullptr;
        return nullptr;
    }
    current = library;
    return library;
}

// FreeType's 26.6 fixed point has 64 units to the pixel: 96 becomes 1.5.
float fromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.f;
}

// Needs the width and height in `out` already set from the bitmap. Rows come out top first and
// without pitch padding. Mono pixels are packed eight to a byte, highest bit first: x = 10 tests
// mask 0x20 of byte 1.
void copyCoverage(const FT_Bitmap& bitmap, GlyphBitmap& out) {
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch means the rows are stored from the bottom.
        const int row = bitmap.pitch >= 0 ? y : out.height - 1 - y;
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * std::abs(bitmap.pitch);
        uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                dst[x] = src[x];
        }
    }
}

}  // namespace

std::unique_ptr<FontFace> FontFace::create(const std::string& fullPath, int pixelSize) {
    if (fullPath.empty() || pixelSize <= 0) return nullptr;
    std::unique_ptr<FontFace> face(new FontFace());
    face->m_library = sharedLibrary();
    if (!face->m_library ||
        !FileUtils::getInstance()->getFileData(fullPath, face->m_fileData, FileLimits::kFont))
        return nullptr;
    FT_Face handle = nullptr;
    // FreeType reads from this buffer without copying it, so m_fileData must stay unchanged until
    // the face is closed.
    if (FT_New_Memory_Face(face->m_library->handle, face->m_fileData.data(),
                           static_cast<FT_Long>(face->m_fileData.size()), 0, &handle) != 0)
        return nullptr;
    // Stored before the size is set, so the destructor closes the face if that step fails.
    face->m_face = handle;
    if (FT_Set_Pixel_Sizes(handle, 0, static_cast<FT_UInt>(pixelSize)) != 0 || !handle->size) return nullptr;
    const FT_Size_Metrics& metrics = handle->size->metrics;
    face->m_pixelSize = pixelSize;
    face->m_lineHeight = fromFixed(metrics.height);
    face->m_ascender = fromFixed(metrics.ascender);
    // Some fonts leave the line height out of their tables; fall back to the size asked for.
    if (face->m_lineHeight <= 0.f) face->m_lineHeight = static_cast<float>(pixelSize);
    if (face->m_ascender <= 0.f) face->m_ascender = face->m_lineHeight;
    face->m_hasKerning = FT_HAS_KERNING(handle);
    return face;
}

FontFace::~FontFace() {
    // Runs before the members are destroyed, while the file bytes and the library still exist.
    if (m_face) FT_Done_Face(m_face);
}

bool FontFace::renderGlyph(char32_t cp, GlyphBitmap& out) const {
    out = GlyphBitmap{};
    // An unmapped character gives index 0, the font's missing-glyph picture, and is not a failure.
    const FT_UInt index = FT_Get_Char_Index(m_face, cp);
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    out.advance = fromFixed(slot->advance.x);
    const FT_Bitmap& bitmap = slot->bitmap;
    // Colour bitmaps (emoji fonts) have no coverage channel to tint; they keep their advance only.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return true;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    if (out.width > 0 && out.height > 0 && bitmap.buffer) {
        copyCoverage(bitmap, out);
    } else {
        // A space ends here: no pixels, but its advance is kept and the call succeeds.
        out.width = 0;
        out.height = 0;
    }
    return true;
}

float FontFace::kerning(char32_t left, char32_t right) const {
    if (!m_hasKerning) return 0.f;
    FT_Vector delta{};
    if (FT_Get_Kerning(m_face, FT_Get_Char_Index(m_face, left), FT_Get_Char_Index(m_face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0.f;
    return fromFixed(delta.x);
}

}  // namespace engine::detail
