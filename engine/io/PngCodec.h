#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/DecodedImage.h"

namespace engine::detail {

bool isPngSignature(const uint8_t* data, size_t length);

// Any PNG (every bit depth, palette, grey, tRNS, interlaced) to RGBA8; gamma is ignored.
bool decodePng(const uint8_t* data, size_t length, DecodedImage& out, std::string& error);

// `rgba` holds straight RGBA8 rows from the top; without alpha the fourth byte is dropped.
bool encodePng(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out,
               std::string& error);

}  // namespace engine::detail
