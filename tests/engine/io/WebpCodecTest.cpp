/*
 * Round-trips small pictures through libwebp's lossless encoder and the engine's WebP decoder,
 * then gives the decoder damaged and hand-built files. The tests start from known RGBA pixels,
 * pack them into a file held in memory, and pass the bytes to the signature check or the decoder.
 * Each decode gets a fresh image and error string, so no result carries over from one case to the
 * next.
 */
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/WebpCodec.h"

namespace {

using engine::detail::DecodedImage;
using engine::detail::decodeWebp;
using engine::detail::isWebpSignature;

// With alpha off, the fourth byte of each pixel is dropped before encoding, so the file itself
// carries no alpha. A failed encode reports size 0, which comes back as an empty vector.
std::vector<uint8_t> encodeLossless(const std::vector<uint8_t>& rgba, int width, int height, bool alpha) {
    uint8_t* packed = nullptr;
    size_t size = 0;
    if (alpha) {
        size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &packed);
    } else {
        std::vector<uint8_t> rgb;
        for (size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
        size = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &packed);
    }
    // The buffer belongs to libwebp, so the bytes are copied out before WebPFree releases it.
    std::vector<uint8_t> bytes(packed, packed + size);
    WebPFree(packed);
    return bytes;
}

// A 5x3 picture with every kind of alpha (clear pixels black, as the encoder keeps only those).
std::vector<uint8_t> sample(bool alpha) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 15; ++i) {
        // Alpha climbs by 18 a pixel, from 0 to 252; pixel 1, for example, is (241, 17, 41, 18).
        const uint8_t a = alpha ? static_cast<uint8_t>(i * 18) : 255;
        rgba.insert(rgba.end(),
                    {static_cast<uint8_t>(a ? 250 - i * 9 : 0), static_cast<uint8_t>(a ? i * 17 : 0),
                     static_cast<uint8_t>(a ? 40 + i : 0), a});
    }
    return rgba;
}

TEST(WebpCodec, LosslessPicturesDecodeToTheirPixels) {
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        const std::vector<uint8_t> pixels = sample(alpha);
        const std::vector<uint8_t> bytes = encodeLossless(pixels, 5, 3, alpha);
        ASSERT_TRUE(isWebpSignature(bytes.data(), bytes.size()));
        DecodedImage out;
        std::string error;
        ASSERT_TRUE(decodeWebp(bytes.data(), bytes.size(), out, error)) << error;
        EXPECT_EQ(out.width, 5);
        EXPECT_EQ(out.height, 3);
        EXPECT_EQ(out.hasAlpha, alpha);
        // Lossless coding allows an exact match. It also requires straight colour, not
        // premultiplied, and four channels with alpha 255 for the file encoded from RGB.
        EXPECT_EQ(out.pixels, pixels);
    }
}

TEST(WebpCodec, SignatureNeedsARiffOfKindWebp) {
    const std::vector<uint8_t> webp = encodeLossless(sample(true), 5, 3, true);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool webp;
    };
    // The tags sit at bytes 0 to 3 and 8 to 11, so the WAVE file differs in the second tag and
    // eleven bytes stop one short of it.
    const Case cases[] = {
        {"a WebP", webp, true},
        {"a WAVE file", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"eleven bytes of a WebP", std::vector<uint8_t>(webp.begin(), webp.begin() + 11), false},
        {"a PNG signature", {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebpSignature(c.bytes.data(), c.bytes.size()), c.webp) << c.what;
    EXPECT_FALSE(isWebpSignature(nullptr, 20));
}

// A lossless stream's header: its signature byte, then 14 bits of width - 1, 14 of height - 1,
// the alpha bit and a 3-bit version, least significant first.
std::vector<uint8_t> losslessHeaderOnly(uint32_t width, uint32_t height) {
    // Both sizes must be 1 to 16384 to fit their 14 bits. For 16384 by 16384 each field is 0x3FFF,
    // and with the alpha bit the word is 0x1FFFFFFF.
    const uint32_t bits = (width - 1) | ((height - 1) << 14) | (1u << 28);
    std::vector<uint8_t> chunk = {0x2f,
                                  static_cast<uint8_t>(bits),
                                  static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(bits >> 16),
                                  static_cast<uint8_t>(bits >> 24),
                                  0,
                                  0,
                                  0};
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'};
    const uint32_t chunkSize = static_cast<uint32_t>(chunk.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(chunkSize >> (8 * i)));
    file.insert(file.end(), chunk.begin(), chunk.end());
    // The RIFF size leaves out its own field and the tag before it: 28 bytes of file give 20. It
    // replaces the four zeros written above, once the length is known.
    const uint32_t riffSize = static_cast<uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return file;
}

TEST(WebpCodec, BadDataIsRefusedWithAReasonAndNoPixels) {
    const std::vector<uint8_t> webp = encodeLossless(sample(true), 5, 3, true);
    std::vector<uint8_t> garbled = webp;
    // The first 30 bytes stay intact, which covers the RIFF and chunk headers and the picture
    // size, so the damage reaches only the compressed data.
    for (size_t i = 30; i < garbled.size(); ++i)
        garbled[i] = static_cast<uint8_t>(0xa5 ^ i);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The cases fail at different stages: no chunk to read, a stream that ends early, a stream
    // that makes no sense, and a 28-byte file whose size alone (16384 * 16384 * 4 bytes) must be
    // refused.
    const Case cases[] = {
        {"a header with no picture", std::vector<uint8_t>(webp.begin(), webp.begin() + 12),
         "not a readable WebP"},
        {"a truncated picture", std::vector<uint8_t>(webp.begin(), webp.end() - 6), "corrupt WebP data"},
        {"a garbled picture", garbled, "corrupt WebP data"},
        {"a header asking for a gigabyte", losslessHeaderOnly(16384, 16384), "too large"},
    };
    for (const Case& c : cases) {
        DecodedImage out;
        std::string error;
        EXPECT_FALSE(decodeWebp(c.bytes.data(), c.bytes.size(), out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
    }
}

}  // namespace
