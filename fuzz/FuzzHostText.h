#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ad/Utf16.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

// Well-formed UTF-8 by the Unicode standard's table of byte ranges, written apart from the decoder
// the bridge uses so the two can be checked against each other.
inline bool isWellFormedUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;
        const auto second = static_cast<uint8_t>(text[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

inline bool isSurrogate(uint16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Whether every surrogate stands in a high-low pair.
inline bool surrogatesPaired(const std::vector<uint16_t>& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        if (!isSurrogate(units[i])) continue;
        if (units[i] > 0xDBFF || i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
            return false;
        ++i;
    }
    return true;
}

struct HostTextOutcome {
    bool wellFormed = false;  // the bytes were well-formed UTF-8
};

// Text as it crosses the bridge to the host and back (folder names, paths, messages): the bytes as
// UTF-8 going out, and as little-endian UTF-16 units coming in. Promises: what comes out is
// well-formed UTF-8 with every surrogate paired in UTF-16; well-formed text and well-paired units
// come back unchanged; each lone surrogate becomes one U+FFFD.
inline HostTextOutcome convertHostText(const uint8_t* data, size_t size) {
    HostTextOutcome outcome;
    const std::string text(reinterpret_cast<const char*>(data), size);
    outcome.wellFormed = isWellFormedUtf8(text);
    const std::vector<uint16_t> out = vfjni::utf8ToUtf16(text);
    if (!surrogatesPaired(out)) broken("UTF-16 made from text holds a lone surrogate");
    const std::string back = vfjni::utf16ToUtf8(out);
    if (!isWellFormedUtf8(back)) broken("text made from UTF-16 is not well-formed UTF-8");
    if (outcome.wellFormed && back != text) broken("well-formed text changed on its way through UTF-16");
    if (vfjni::utf8ToUtf16(back) != out) broken("a second trip through UTF-16 changed the text");

    std::vector<uint16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string in = vfjni::utf16ToUtf8(units);
    if (!isWellFormedUtf8(in)) broken("text made from host UTF-16 is not well-formed UTF-8");
    const std::vector<uint16_t> again = vfjni::utf8ToUtf16(in);
    if (surrogatesPaired(units) && again != units)
        broken("well-paired UTF-16 changed on its way through UTF-8");
    if (!surrogatesPaired(again)) broken("a lone surrogate came back");
    return outcome;
}

}  // namespace vf::fuzz
