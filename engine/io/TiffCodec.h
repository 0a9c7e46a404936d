#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/DecodedImage.h"

namespace engine::detail {

bool isTiffSignature(const uint8_t* data, size_t length);

// The first directory of a TIFF held in memory, to straight RGBA8.
bool decodeTiff(const uint8_t* data, size_t length, DecodedImage& out, std::string& error);

}  // namespace engine::detail
