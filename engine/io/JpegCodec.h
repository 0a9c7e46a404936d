#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/DecodedImage.h"

namespace engine::detail {

bool isJpegSignature(const uint8_t* data, size_t length);

// Baseline, progressive or arithmetic-coded JPEG (grey, colour, CMYK) to opaque RGBA8.
bool decodeJpeg(const uint8_t* data, size_t length, DecodedImage& out, std::string& error);

// `rgba` holds straight RGBA8 rows from the top; alpha is dropped. Quality is clamped to 1..100.
bool encodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string& error);

}  // namespace engine::detail
