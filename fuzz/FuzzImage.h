#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/Image.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

struct ImageOutcome {
    bool decoded = false;
    int width = 0;
    int height = 0;
};

// Small enough that re-encoding every decoded picture keeps the fuzzer fast.
inline constexpr long kRoundTripPixels = 64 * 64;

// Decodes the bytes by content, then reads every pixel (ASan sees a buffer shorter than its size)
// and, for small pictures, checks that a PNG written from them decodes to the same pixels.
inline ImageOutcome decodeImage(const uint8_t* data, size_t size) {
    auto* image = new engine::Image();
    ImageOutcome outcome;
    outcome.decoded = image->initWithImageData(data, size);
    outcome.width = image->getWidth();
    outcome.height = image->getHeight();
    if (!outcome.decoded) {
        if (outcome.width != 0 || outcome.height != 0 || image->getDataLength() != 0)
            broken("a failed decode changed the image");
        image->release();
        return outcome;
    }
    const long pixels = static_cast<long>(outcome.width) * outcome.height;
    if (outcome.width <= 0 || outcome.height <= 0 ||
        image->getDataLength() != static_cast<size_t>(pixels) * 4)
        broken("the decoded size does not match the pixel buffer");
    unsigned sum = 0;
    for (size_t i = 0; i < image->getDataLength(); ++i)
        sum += image->getData()[i];
    volatile unsigned keep = sum;
    (void)keep;
    (void)image->getPixel(outcome.width - 1, outcome.height - 1);
    (void)image->getPixel(-1, outcome.height);

    if (pixels <= kRoundTripPixels) {
        std::vector<uint8_t> png;
        if (!image->encodePng(png, true)) broken("a decoded picture cannot be written as PNG");
        auto* again = new engine::Image();
        if (!again->initWithImageData(png.data(), png.size())) broken("our own PNG does not decode");
        if (again->getWidth() != outcome.width || again->getHeight() != outcome.height ||
            !std::equal(again->getData(), again->getData() + again->getDataLength(), image->getData(),
                        image->getData() + image->getDataLength()))
            broken("a PNG round trip changed the pixels");
        again->release();
    }
    image->premultiplyAlpha();
    image->release();
    return outcome;
}

}  // namespace vf::fuzz
