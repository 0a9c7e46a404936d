/*
 * Converts between UTF-16 code units and standard UTF-8 by way of whole code points. One direction
 * joins surrogate pairs and encodes the result by hand; the other leaves decoding to the engine's
 * decodeUtf8 and splits large code points into pairs.
 */
#include "Utf16.h"

#include "engine/render/Utf8.h"

namespace vfjni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(uint16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The size of cp picks one to four bytes: the lead byte holds the top bits and each further byte
// six more. U+20AC takes three, E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string utf16ToUtf8(std::span<const uint16_t> units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const uint16_t unit = units[i];
        // The bounds test comes before the next unit is read, so a high surrogate at the end
        // counts as lone. D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = U+1F600.
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUtf8(out,
                       0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) | (units[i + 1] - 0xDC00)));
            // Skips the low half, which would otherwise be seen again as a lone surrogate.
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::vector<uint16_t> utf8ToUtf16(const std::string& text) {
    std::vector<char32_t> codePoints;
    engine::detail::decodeUtf8(text, codePoints);
    std::vector<uint16_t> out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        if (cp < 0x10000) {
            out.push_back(static_cast<uint16_t>(cp));
        } else {
            // The reverse split: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower
            // ten bits 0x200 give DE00.
            const char32_t offset = cp - 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return out;
}

}  // namespace vfjni
