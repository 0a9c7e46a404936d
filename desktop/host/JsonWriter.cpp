/*
 * Builds JSON text in one growing string, while a stack of levels remembers for each open
 * container whether it has a value yet and whether it spans lines. Values, keys and opening
 * brackets all go through beforeValue() first, which adds the comma, line break and indentation
 * due at that point. A key leaves a flag behind so that its value follows on the same line. Calls
 * must nest as the JSON does: each begin with its end, and a key before each value inside an
 * object.
 */
#include "desktop/host/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/render/Utf8.h"

namespace {

// Spreads the code point's bits over one to four bytes, six bits in each trailing byte: U+00E9
// gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void JsonWriter::newline(size_t depth) {
    m_out += '\n';
    m_out.append(depth * 2, ' ');
}

void JsonWriter::beforeValue(bool container) {
    // key() has already written the separator and indentation for the pair, so its value only uses
    // up the flag.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    Level& level = m_levels.back();
    if (!level.empty) m_out += level.object || level.multiline ? "," : ", ";
    // An array turns multi-line as soon as it holds a container; plain values stay inline.
    if (!level.object && container) level.multiline = true;
    // The depth is the number of open containers, so a member of the outermost object is indented
    // by 2 spaces and one of an object inside it by 4.
    if (level.object || level.multiline) newline(m_levels.size());
    level.empty = false;
}

void JsonWriter::beginObject() {
    beforeValue(true);
    m_out += '{';
    m_levels.push_back({true, true, true});
}

void JsonWriter::beginArray() {
    beforeValue(true);
    m_out += '[';
    m_levels.push_back({false, true, false});
}

void JsonWriter::close(char bracket) {
    // Needs an open container. The level is copied because pop_back() destroys it, and popped
    // first so that the bracket lines up with the line that opened it. An empty container closes
    // at once, as {} or [].
    const Level level = m_levels.back();
    m_levels.pop_back();
    if (!level.empty && level.multiline) newline(m_levels.size());
    m_out += bracket;
}

void JsonWriter::endObject() {
    close('}');
}

void JsonWriter::endArray() {
    close(']');
}

void JsonWriter::key(const std::string& name) {
    beforeValue(false);
    m_out += escape(name);
    m_out += ": ";
    m_afterKey = true;
}

void JsonWriter::value(const std::string& text) {
    beforeValue(false);
    m_out += escape(text);
}

void JsonWriter::value(const char* text) {
    if (!text) return null();
    // The explicit std::string picks the overload that escapes; passing the pointer on would call
    // this method again without end.
    value(std::string(text));
}

// Shortest text that reads back as the same number; -0 is written as 0.
template <class Number>
void JsonWriter::number(Number n) {
    beforeValue(false);
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(n)) {
            m_out += "null";
            return;
        }
        if (n == 0) n = 0;
    }
    // Room enough for the longest results: 24 characters for a double such as
    // -2.2250738585072014e-308, 20 for an int64_t.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::value(double n) {
    number(n);
}

void JsonWriter::value(float n) {
    number(n);
}

void JsonWriter::value(int64_t n) {
    number(n);
}

void JsonWriter::value(bool flag) {
    beforeValue(false);
    m_out += flag ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue(false);
    m_out += "null";
}

std::string JsonWriter::escape(const std::string& text) {
    // Decoding first turns bytes that are not UTF-8 into U+FFFD, so the output is always valid JSON.
    std::vector<char32_t> codePoints;
    engine::detail::decodeUtf8(text, codePoints);
    std::string out = "\"";
    for (char32_t c : codePoints) {
        switch (c) {
            case U'"':
                out += "\\\"";
                break;
            case U'\\':
                out += "\\\\";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                    out += code;
                } else {
                    appendUtf8(out, c);
                }
        }
    }
    return out + "\"";
}
