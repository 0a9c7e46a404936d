/*
 * Decodes a TIFF held in memory to straight RGBA8 using libtiff's client callbacks. decodeTiff
 * opens a handle over a MemorySource, whose read position and first error message the callbacks
 * share. readImage then lets libtiff's RGBA reader produce packed pixels, which are split into
 * bytes and freed of premultiplication. The source must outlive the handle, and the caller's image
 * is replaced only when everything succeeded.
 */
#include "engine/io/TiffCodec.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/io/PixelAlpha.h"

namespace engine::detail {
namespace {

// The bytes are borrowed from the caller of decodeTiff and are never copied or freed here.
struct MemorySource {
    const uint8_t* data = nullptr;
    toff_t size = 0;
    toff_t offset = 0;
    char message[256] = {};
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t count) {
    auto* source = static_cast<MemorySource*>(handle);
    // A seek may leave the offset beyond the end, so this test must come before the subtraction,
    // which would wrap.
    if (count <= 0 || source->offset >= source->size) return 0;
    const toff_t available = source->size - source->offset;
    // Reads stop at the end of the data: with size 10, offset 8 and count 4, only 2 bytes are
    // copied and 2 is returned.
    const toff_t n = static_cast<toff_t>(count) < available ? static_cast<toff_t>(count) : available;
    std::memcpy(buffer, source->data + source->offset, static_cast<size_t>(n));
    source->offset += n;
    return static_cast<tmsize_t>(n);
}

// The source is read-only, so every write reports failure.
tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<MemorySource*>(handle);
    // toff_t is unsigned: a backwards relative seek arrives wrapped around, so do the sum signed.
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(source->offset);
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(source->size);
    else if (whence != SEEK_SET)
        return static_cast<toff_t>(-1);
    // With base 100, a seek of -20 arrives as 2^64 - 20; the unsigned sum wraps to 80. A result
    // below zero is refused, but one past the end is accepted and later reads return 0.
    const int64_t target = static_cast<int64_t>(static_cast<uint64_t>(base) + offset);
    if (target < 0) return static_cast<toff_t>(-1);
    source->offset = static_cast<toff_t>(target);
    return source->offset;
}

// There is nothing to close, as the memory belongs to the caller.
int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    return static_cast<MemorySource*>(handle)->size;
}

// Returning 0 says that mapping is not available, so libtiff uses readProc.
int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* source = static_cast<MemorySource*>(user);
    // Only the first message is kept, since later ones tend to be consequences of it. Returning 1
    // marks the error as handled and keeps libtiff's global handler from printing it.
    if (source->message[0] == '\0') {
        char detail[200];
        std::vsnprintf(detail, sizeof detail, format, args);
        std::snprintf(source->message, sizeof source->message, "%s%s%s", module ? module : "",
                      module ? ": " : "", detail);
    }
    return 1;
}

// Returning 1 drops the warning before libtiff's global handler sees it.
int onWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

bool readImage(TIFF* tiff, MemorySource& source, DecodedImage& image, std::string& error) {
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tiff, reason)) {
        error = reason;
        return false;
    }
    TIFFRGBAImage reader{};
    // The 0 asks libtiff not to stop at the first read error, so a partly damaged picture may
    // still be shown. Once this call succeeds, each way out must go through TIFFRGBAImageEnd.
    if (!TIFFRGBAImageBegin(&reader, tiff, 0, reason)) {
        error = reason;
        return false;
    }
    const uint32_t width = reader.width;
    const uint32_t height = reader.height;
    // The dimensions come from the file, so they are checked before the raster is allocated from
    // them.
    if (const char* problem = imageSizeProblem(width, height)) {
        TIFFRGBAImageEnd(&reader);
        error = problem;
        return false;
    }
    std::vector<uint32_t> raster(size_t{width} * height);
    // libtiff's default puts the bottom row first; this asks for the top row first and must be set
    // before the pixels are fetched.
    reader.req_orientation = ORIENTATION_TOPLEFT;
    const int ok = TIFFRGBAImageGet(&reader, raster.data(), width, height);
    const bool alpha = reader.alpha != 0;
    TIFFRGBAImageEnd(&reader);
    if (!ok) {
        error = source.message[0] ? source.message : "cannot read the pixel data";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.hasAlpha = alpha;
    image.pixels.resize(raster.size() * 4);
    uint8_t* out = image.pixels.data();
    // The accessor macros pick channels by value, so the byte order of the result is R, G, B, A on
    // any host.
    for (uint32_t pixel : raster) {
        *out++ = static_cast<uint8_t>(TIFFGetR(pixel));
        *out++ = static_cast<uint8_t>(TIFFGetG(pixel));
        *out++ = static_cast<uint8_t>(TIFFGetB(pixel));
        *out++ = static_cast<uint8_t>(TIFFGetA(pixel));
    }
    // libtiff hands out associated (premultiplied) alpha whatever the file holds.
    if (alpha) unpremultiplyPixels(image.pixels.data(), raster.size());
    return true;
}

}  // namespace

bool isTiffSignature(const uint8_t* data, size_t length) {
    if (!data || length < 4) return false;
    // 42 marks a classic TIFF and 43 a BigTIFF. After "II" the low byte comes first (42, 0); after
    // "MM" it comes last (0, 42).
    const bool little = data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0;
    const bool big = data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43);
    return little || big;
}

bool decodeTiff(const uint8_t* data, size_t length, DecodedImage& out, std::string& error) {
    MemorySource source;
    source.data = data;
    source.size = length;

    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        error = "out of memory";
        return false;
    }
    // Caps each single allocation inside libtiff, so a header with absurd sizes fails instead of
    // claiming the memory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxImageBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &source);
    // "m": never memory-map; the buffer is already in memory and must stay read-only.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, readProc, writeProc, seekProc, closeProc,
                                   sizeProc, mapProc, unmapProc, options);
    // libtiff has taken what it needs from the options by now, so they are freed before the result
    // is tested and neither path leaks them.
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        error = source.message[0] ? source.message : "not a readable TIFF";
        return false;
    }
    DecodedImage image;
    const bool ok = readImage(tiff, source, image, error);
    // Closed on success and failure alike, while the source that its callbacks use is still alive.
    TIFFClose(tiff);
    if (ok) out = std::move(image);
    return ok;
}

}  // namespace engine::detail
