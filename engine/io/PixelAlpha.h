#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Scales colour by alpha in place; `count` is the number of RGBA pixels.
inline void premultiplyPixels(uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        for (int c = 0; c < 3; ++c)
            rgba[c] = static_cast<uint8_t>((rgba[c] * a + 127) / 255);
    }
}

// Undoes premultiplyPixels as far as 8 bits allow; fully transparent pixels become black.
inline void unpremultiplyPixels(uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = a == 0 ? 0 : (rgba[c] * 255u + a / 2) / a;
            rgba[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine::detail
