#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

// Pixels straight from a decoder: RGBA8, rows from the top, straight (not premultiplied) alpha.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> pixels;
};

// Limits that keep a hostile header from asking for gigabytes.
inline constexpr uint64_t kMaxImageSide = 16384;
inline constexpr uint64_t kMaxImageBytes = uint64_t{256} << 20;

// Null when the size is acceptable, otherwise the reason it is not.
inline const char* imageSizeProblem(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return "empty image";
    if (width > kMaxImageSide || height > kMaxImageSide) return "image side exceeds 16384 pixels";
    if (width * height * 4 > kMaxImageBytes) return "image too large (over 256 MB of pixels)";
    return nullptr;
}

}  // namespace engine::detail
