#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Java strings cross the bridge as UTF-16. JNI's own "UTF" calls use modified UTF-8, which writes a
// character outside the Basic Multilingual Plane as two 3-byte halves (and NUL as two bytes), so a
// folder name with an emoji would name a different file on the native side.
namespace vfjni {

// Standard UTF-8 of UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::span<const uint16_t> units);
// UTF-16 of UTF-8 text; each byte that starts no well-formed sequence becomes U+FFFD.
std::vector<uint16_t> utf8ToUtf16(const std::string& text);

}  // namespace vfjni
