/*
 * Decodes text in one pass, collecting 6 bits per symbol and writing three bytes for each four
 * symbols. Bytes build up in a local vector that is moved to the caller at the end, so a failure
 * midway leaves the caller's data alone.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr int8_t kSkip = -2;
constexpr int8_t kInvalid = -1;

// Built at compile time and indexed by the unsigned byte, so bytes above 127 also land inside the
// table.
constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[static_cast<unsigned char>(c)] = kSkip;
    return table;
}

constexpr std::array<int8_t, 256> kTable = makeTable();

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;
    int filled = 0;
    int padding = 0;
    for (unsigned char c : text) {
        const int8_t value = kTable[c];
        if (value == kSkip) continue;
        // Tested before kInvalid because '=' has no symbol value and would be refused there.
        if (c == '=') {
            // Padding only completes a group of two or three symbols.
            if (filled + padding < 2) return false;
            if (++padding + filled > 4) return false;
            continue;
        }
        if (value == kInvalid || padding > 0) return false;
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++filled == 4) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    // One leftover symbol carries 6 bits, too few for a byte.
    if (filled == 1) return false;
    if (padding > 0 && filled + padding != 4) return false;
    if (filled == 2) {
        bytes.push_back(static_cast<uint8_t>(group >> 4));
    } else if (filled == 3) {
        // Three symbols hold 18 bits: two bytes and two spare low bits, which are dropped. "TWE="
        // gives 19, 22, 4, so group is 79236; shifted by 10 it yields 77 and by 2 it yields 97,
        // the text "Ma".
        bytes.push_back(static_cast<uint8_t>(group >> 10));
        bytes.push_back(static_cast<uint8_t>(group >> 2));
    }
    out = std::move(bytes);
    return true;
}

}  // namespace engine
