/*
 * Decodes PNG data from memory to RGBA8 and encodes RGBA8 rows back to PNG through libpng. The
 * public functions own the libpng structs and a PngState, while runRead and runWrite hold the
 * setjmp point and make the calls that can fail. Callbacks reach the same PngState for input,
 * output and the error text. An error jumps back to the setjmp, the run function returns false,
 * and the outer frame destroys the structs and passes on the message. The caller's output changes
 * only on success.
 */
#include "engine/io/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine::detail {
namespace {

// libpng reports errors by longjmp, so everything with a destructor lives in this struct,
// owned by a frame that the jump never crosses.
struct PngState {
    // The first four fields serve decoding; output and source serve encoding. rows and message are
    // used by both.
    const uint8_t* data = nullptr;
    size_t length = 0;
    size_t offset = 0;
    DecodedImage* image = nullptr;
    // A local vector in runRead or runWrite would be skipped by the jump and leak, so the row
    // table lives here.
    std::vector<png_bytep> rows;
    std::vector<uint8_t>* output = nullptr;
    const uint8_t* source = nullptr;
    char message[256] = {};
};

// libpng requires that an error handler does not return. The message is copied into the state
// first, because it may not survive the jump; longer text is cut to 255 characters.
void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // offset never exceeds length, so the subtraction cannot wrap, whereas adding count to offset
    // could.
    if (count > state->length - state->offset) png_error(png, "unexpected end of data");
    std::memcpy(out, state->data + state->offset, count);
    state->offset += count;
}

void writeToVector(png_structp png, png_bytep data, size_t count) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    state->output->insert(state->output->end(), data, data + count);
}

void flushNothing(png_structp) {}

bool runRead(png_structp png, png_infop info, PngState& state) {
    // This must come before the calls that can fail. After a jump, execution resumes here with a
    // non-zero result.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &state, readFromMemory);
    png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide),
                        static_cast<png_uint_32>(kMaxImageSide));
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // Raising the problem through png_error sends it down the same path as libpng's own failures,
    // message included.
    if (const char* problem = imageSizeProblem(width, height)) png_error(png, problem);

    // Transparency can come from an alpha channel or from a tRNS chunk. Both count as alpha, and
    // only when neither is present is a constant 0xff added below.
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlphaChannel = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // The transforms bring every colour type to four 8-bit channels: palette becomes RGB,
    // low-depth grey grows to 8 bits, tRNS becomes alpha, 16 bits shrink to 8 and grey becomes
    // RGB.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (!hasAlphaChannel && !hasTrns) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The update above makes this report the transformed row size. A row 10 pixels wide must be 40
    // bytes, or libpng would write past the rows laid out below.
    if (png_get_rowbytes(png, info) != size_t{width} * 4) png_error(png, "unexpected row layout");

    DecodedImage& image = *state.image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.hasAlpha = hasAlphaChannel || hasTrns;
    image.pixels.resize(size_t{width} * height * 4);
    state.rows.resize(height);
    // The row pointers point into image.pixels, which must not be resized until reading has
    // finished.
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = image.pixels.data() + size_t{y} * width * 4;
    png_read_image(png, state.rows.data());
    // Chunks after the pixel data cannot change the picture, so png_read_end is skipped:
    // a file with a damaged tail still shows.
    return true;
}

// Follows the same pattern as runRead: setjmp first, and nothing with a destructor in this frame.
bool runWrite(png_structp png, png_infop info, PngState& state, int width, int height, bool withAlpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &state, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows are always RGBA; for RGB output libpng strips the fourth byte.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    state.rows.resize(static_cast<size_t>(height));
    // libpng's row type is not const, hence the cast; the source pixels are only read.
    for (int y = 0; y < height; ++y)
        state.rows[y] = const_cast<png_bytep>(state.source + size_t(y) * size_t(width) * 4);
    png_write_image(png, state.rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool isPngSignature(const uint8_t* data, size_t length) {
    // The length test comes first because png_sig_cmp reads eight bytes.
    return data && length >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool decodePng(const uint8_t* data, size_t length, DecodedImage& out, std::string& error) {
    PngState state;
    state.data = data;
    state.length = length;
    DecodedImage image;
    state.image = &image;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either allocation. The destroy call accepts a null png, so one branch is
    // enough.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // runRead is a separate function so that the jump ends there and never crosses the objects
    // declared in this frame.
    const bool ok = runRead(png, info, state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = state.message;
        return false;
    }
    out = std::move(image);
    return true;
}

bool encodePng(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out,
               std::string& error) {
    // Negative sizes become 0 before the check, so -1 is not mistaken for a huge unsigned number.
    if (!rgba || imageSizeProblem(width > 0 ? width : 0, height > 0 ? height : 0)) {
        error = "no pixels to encode";
        return false;
    }
    // Bytes collect here, so a failure midway through writing leaves out as it was.
    std::vector<uint8_t> encoded;
    PngState state;
    state.output = &encoded;
    state.source = rgba;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    const bool ok = runWrite(png, info, state, width, height, withAlpha);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        error = state.message;
        return false;
    }
    out = std::move(encoded);
    return true;
}

}  // namespace engine::detail
