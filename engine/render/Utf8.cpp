#include "engine/render/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace engine::detail {
namespace {

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0u) == 0x80u;
}

// Reads one code point at `i`; returns how many bytes it used, or 0 when the sequence is malformed.
size_t decodeOne(const std::string& text, size_t i, char32_t& cp) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80u) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<uint8_t>(text[i + k]);
        if (!isContinuation(byte)) return 0;
        cp = (cp << 6) | (byte & 0x3Fu);
    }
    // Overlong forms and surrogates are refused: they are how malformed text sneaks past checks.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t used = decodeOne(text, i, cp);
        if (used == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
        } else {
            out.push_back(cp);
            i += used;
        }
    }
}

}  // namespace engine::detail
