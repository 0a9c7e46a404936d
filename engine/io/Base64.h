#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Decodes standard base64 (RFC 4648 alphabet), skipping whitespace; the final padding may be
// left out. False on any other character, misplaced padding or a dangling sixth of a byte;
// `out` is only written on success. Does not log: the caller knows which file it was.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine
