/*
 * Builds quads and images for the render tests and compares the pixels that come back. Images are
 * written and read as four bytes per pixel, with rows counted from the top.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"
#include "support/EnginePrinters.h"
#include "support/LogCapture.h"

namespace engine::test {

// An axis-aligned quad over `rect` showing the whole texture the right way up.
inline Quad quadOver(const Rect& rect, Color4B color = Color4B(255, 255, 255, 255)) {
    Quad q;
    // The bottom corners take v = 1 and the top ones v = 0, since v runs down the picture while y
    // runs up.
    q.bl = {Vec2(rect.getMinX(), rect.getMinY()), color, 0.f, 1.f};
    q.br = {Vec2(rect.getMaxX(), rect.getMinY()), color, 1.f, 1.f};
    q.tl = {Vec2(rect.getMinX(), rect.getMaxY()), color, 0.f, 0.f};
    q.tr = {Vec2(rect.getMaxX(), rect.getMaxY()), color, 1.f, 0.f};
    return q;
}

// An image filled pixel by pixel; `pixel(x, yFromTop)` gives straight or premultiplied RGBA.
inline void fillImage(Image& image, int width, int height, bool premultiplied,
                      const std::function<Color4B(int, int)>& pixel) {
    std::vector<uint8_t> data(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
            // Widened to size_t before multiplying. In an image 4 wide, pixel (1, 2) starts at
            // byte (2 * 4 + 1) * 4 = 36.
            uint8_t* p = &data[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    image.initWithRawData(data.data(), width, height, premultiplied);
}

// The pixel at column x, row y counted from the top.
inline Color4B pixelAt(const Image& image, int x, int yFromTop) {
    // There is no bounds check: x and yFromTop must lie inside the image.
    const uint8_t* p = image.getData() + (static_cast<size_t>(yFromTop) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The tolerance holds per channel: by default 4 against 6 passes and 4 against 7 does not.
inline bool closeTo(const Color4B& a, const Color4B& b, int tolerance = 2) {
    auto close = [&](uint8_t x, uint8_t y) { return (x > y ? x - y : y - x) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

inline std::string describe(const Color4B& c) {
    // The longest text, four times 255, takes 17 characters and a terminator, so 24 bytes suffice.
    char text[24];
    std::snprintf(text, sizeof text, "(%u,%u,%u,%u)", c.r, c.g, c.b, c.a);
    return text;
}

using vftest::LogCapture;

}  // namespace engine::test
