/*
 * Recognises WebP data and decodes still images to RGBA8 with libwebp. decodeWebp reads the header
 * first, turns down animations and unsuitable sizes, and only then allocates the pixels and
 * decodes straight into them.
 */
#include "engine/io/WebpCodec.h"

#include <webp/decode.h>

#include <cstring>

namespace engine::detail {

bool isWebpSignature(const uint8_t* data, size_t length) {
    // The length test comes before the compares, which read up to byte 11. Bytes 4 to 7, the RIFF
    // size field, are not compared.
    return data && length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

bool decodeWebp(const uint8_t* data, size_t length, DecodedImage& out, std::string& error) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, length, &features) != VP8_STATUS_OK) {
        error = "not a readable WebP";
        return false;
    }
    if (features.has_animation) {
        error = "an animated WebP";
        return false;
    }
    if (const char* problem =
            imageSizeProblem(static_cast<uint64_t>(features.width > 0 ? features.width : 0),
                             static_cast<uint64_t>(features.height > 0 ? features.height : 0))) {
        error = problem;
        return false;
    }
    // Four bytes per pixel without row padding: 100 x 50 gives a stride of 400 and a buffer of
    // 20000 bytes.
    const size_t stride = static_cast<size_t>(features.width) * 4;
    out.pixels.assign(stride * static_cast<size_t>(features.height), 0);
    if (!WebPDecodeRGBAInto(data, length, out.pixels.data(), out.pixels.size(), static_cast<int>(stride))) {
        // A failed decode may have written some rows, so they are dropped.
        out.pixels.clear();
        error = "corrupt WebP data";
        return false;
    }
    out.width = features.width;
    out.height = features.height;
    out.hasAlpha = features.has_alpha != 0;
    return true;
}

}  // namespace engine::detail
