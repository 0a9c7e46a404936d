#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Enough for any texture a data file embeds; more is taken for a decompression bomb.
inline constexpr size_t kDefaultInflateLimit = size_t{64} << 20;

// Inflates a gzip or zlib stream (detected from its header). False on corrupt or truncated
// input or when the output would exceed `maxOut` bytes; `out` is only written on success.
// Does not log: the caller knows which file it was.
bool inflateData(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                 size_t maxOut = kDefaultInflateLimit);

}  // namespace engine
