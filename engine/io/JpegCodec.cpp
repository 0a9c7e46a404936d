/*
 * Converts between JPEG bytes and RGBA8 rows with libjpeg. The public functions own the codec
 * struct, the error manager and the buffers, while runRead and runWrite hold the setjmp point and
 * make the calls that can fail. An error in libjpeg formats its text into the error manager and
 * jumps back there. Control then returns to the public function, which destroys the codec struct
 * on success and failure alike.
 */
#include "engine/io/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace engine::detail {
namespace {

// A stream with thousands of scans is hostile: each scan re-walks every coefficient.
constexpr int kMaxScans = 500;
// 512 MiB for libjpeg's own memory manager; the pixel vector is allocated outside this limit.
constexpr long kMaxDecoderMemory = 512L << 20;

// `base` must stay the first member: libjpeg only knows a pointer to it, and the callbacks cast
// that pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Must not return, since libjpeg cannot continue after error_exit. The text is formatted before
// the jump and survives it, because the manager lives in the caller of the function that called
// setjmp.
[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// A truncated file would otherwise decode "successfully" with a grey lower part.
void onMessage(j_common_ptr cinfo, int level) {
    // Warnings have level -1 and trace messages 0 or more. Other warnings are dropped silently, so
    // slightly damaged pictures still decode.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) onError(cinfo);
}

// libjpeg calls this repeatedly while it works, so a file with too many scans is stopped midway.
// Scan 500 still passes and scan 501 jumps out.
void onProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
        auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(manager->message, sizeof manager->message, "too many scans");
        std::longjmp(manager->jump, 1);
    }
}

// Rewrites the row in place, which works because both layouts take four bytes per pixel. Each
// colour is scaled by black: inverted c = 200 and k = 128 give 200 * 128 / 255 = 100. Plain CMYK
// with c = 55 and k = 127 is flipped to the same pair first.
void cmykRowToRgba(uint8_t* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        // Adobe writers store CMYK inverted (255 means no ink).
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        row[0] = static_cast<uint8_t>(c * k / 255);
        row[1] = static_cast<uint8_t>(m * k / 255);
        row[2] = static_cast<uint8_t>(y * k / 255);
        row[3] = 255;
    }
}

// libjpeg reports errors by longjmp: no object with a destructor may live in this frame.
bool runRead(jpeg_decompress_struct& cinfo, ErrorManager& errors, jpeg_progress_mgr& progress,
             const uint8_t* data, size_t length, DecodedImage& image) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    // Set after jpeg_create_decompress, which clears every field of the struct except a few such
    // as `err`.
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(&cinfo, TRUE);
    // Checked from the header alone, before memory for the pixels is allocated.
    if (const char* problem = imageSizeProblem(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "%s", problem);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but offers no conversion from CMYK to RGB, so cmykRowToRgba
    // does that step. Both choices yield four bytes per pixel, which the row arithmetic below
    // relies on.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        std::snprintf(errors.message, sizeof errors.message, "unsupported colour layout");
        return false;
    }
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.hasAlpha = false;
    image.pixels.resize(size_t{cinfo.output_width} * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline advances with each row read, so it serves as both the loop counter and
        // the row index.
        JSAMPROW row = image.pixels.data() + size_t{cinfo.output_scanline} * cinfo.output_width * 4;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            std::snprintf(errors.message, sizeof errors.message, "no scanline data");
            return false;
        }
        if (cmyk) cmykRowToRgba(row, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// Under the same setjmp rule as runRead, hence the plain pointers for the output.
bool runWrite(jpeg_compress_struct& cinfo, ErrorManager& errors, const uint8_t* rgba, int width, int height,
              int quality, unsigned char** buffer, unsigned long* size) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    // The fourth byte of each pixel is skipped as padding. The colour space must be set before
    // jpeg_set_defaults, which derives the file's colour space from it.
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgba + size_t{cinfo.next_scanline} * size_t(width) * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

// Looks at three bytes only, so a match does not promise that the picture decodes.
bool isJpegSignature(const uint8_t* data, size_t length) {
    return data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Decodes into a local image, so `out` changes only on success and `error` only on failure. That
// image lives here rather than in runRead because a longjmp must not skip its destructor.
bool decodeJpeg(const uint8_t* data, size_t length, DecodedImage& out, std::string& error) {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    DecodedImage image;

    const bool ok = runRead(cinfo, errors, progress, data, length, image);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        error = errors.message;
        return false;
    }
    out = std::move(image);
    return true;
}

bool encodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string& error) {
    // Negative sides are passed to the size check as 0.
    if (!rgba || imageSizeProblem(width > 0 ? width : 0, height > 0 ? height : 0)) {
        error = "no pixels to encode";
        return false;
    }
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Starting from a null buffer makes jpeg_mem_dest allocate one with malloc and enlarge it as
    // needed. The finished bytes are copied to `out` before it is released.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int clamped = quality < 1 ? 1 : (quality > 100 ? 100 : quality);

    const bool ok = runWrite(cinfo, errors, rgba, width, height, clamped, &buffer, &size);
    jpeg_destroy_compress(&cinfo);
    if (ok)
        out.assign(buffer, buffer + size);
    else
        error = errors.message;
    std::free(buffer);
    return ok;
}

}  // namespace engine::detail
