#pragma once

#include <string>
#include <vector>

namespace engine::detail {

// The replacement character shown for bytes that are not valid UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8 into code points, replacing `out`. Each byte that does not start a well-formed
// sequence (a stray continuation byte, a truncated or overlong sequence, a surrogate, a value past
// U+10FFFF) becomes one U+FFFD and decoding resumes at the next byte, so any input is accepted.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out);

}  // namespace engine::detail
