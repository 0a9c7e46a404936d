#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/DecodedImage.h"

namespace engine::detail {

// A RIFF container of kind WEBP.
bool isWebpSignature(const uint8_t* data, size_t length);

// A still WebP (lossless or lossy) to RGBA8.
bool decodeWebp(const uint8_t* data, size_t length, DecodedImage& out, std::string& error);

}  // namespace engine::detail
