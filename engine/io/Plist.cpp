/*
 * Turns XML property list text into a tree of PlistValue nodes. loadPlistFile reads the text and
 * passes it to parsePlist, which lets pugixml build a document, checks for a <plist> root holding
 * exactly one element, and hands that element to Converter. Converter recurses through arrays and
 * dictionaries and reads scalars from their joined character data. Errors travel back up through
 * one string, which starts with a line number and gains the enclosing dictionary key at each
 * level.
 */
#include "engine/io/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/CappedRead.h"
#include "engine/io/DecimalText.h"
#include "engine/io/FileLimits.h"

namespace engine {
namespace {

// Nesting deeper than any real file keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 128;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

long lineAtOffset(const std::string& text, ptrdiff_t offset) {
    const size_t end = std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), text.size());
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Succeeds only when from_chars used up the whole text: "12px" stops at 'p' and "12.5" at the dot,
// so both are refused, as is a value beyond int64_t. After a refusal `out` may already hold the
// leading digits, so callers must look at the result first.
bool parseInteger(std::string_view text, int64_t& out) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), out);
    return status == std::errc() && end == text.data() + text.size();
}

// The element's character data, CDATA sections included.
std::string textOf(const pugi::xml_node& node) {
    // A comment or CDATA section splits the text into several child nodes, so the pieces are
    // joined: "a<!--x-->b" gives "ab".
    std::string text;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

class Converter {
public:
    explicit Converter(const std::string& source) : m_source(source) {}

    bool convert(const pugi::xml_node& node, PlistValue& out, int depth, std::string& error) const {
        // The plist's top value has depth 0 and each array or dictionary adds one, so depth 128
        // still converts and 129 is refused before recursing further.
        if (depth > kMaxDepth) return fail(node, "nesting too deep", error);
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, out, depth, error);
        if (std::strcmp(name, "array") == 0) {
            out = PlistValue::makeArray();
            for (const pugi::xml_node& child : node.children()) {
                // Stray text between elements is skipped, not treated as an item.
                if (child.type() != pugi::node_element) continue;
                PlistValue item;
                if (!convert(child, item, depth + 1, error)) return false;
                out.append(std::move(item));
            }
            return true;
        }
        if (std::strcmp(name, "string") == 0) {
            out = PlistValue::makeString(textOf(node));
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            const std::string text = textOf(node);
            double number = 0.0;
            if (!parseNumber(text, number))
                return fail(node, "<real> is not a number: '" + text + "'", error);
            out = PlistValue::makeReal(number);
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            const std::string text = textOf(node);
            int64_t number = 0;
            if (!parseInteger(text, number))
                return fail(node, "<integer> is not an integer: '" + text + "'", error);
            out = PlistValue::makeInteger(number);
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Only "true" and "false" get here, so the first letter decides.
            out = PlistValue::makeBool(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            std::vector<uint8_t> bytes;
            if (!decodeBase64(textOf(node), bytes)) return fail(node, "<data> is not valid base64", error);
            out = PlistValue::makeData(std::move(bytes));
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            // The date is kept as text with its outer whitespace removed; its format is not
            // checked.
            out = PlistValue::makeDate(std::string(trimmed(textOf(node))));
            return true;
        }
        return fail(node, std::string("unexpected element <") + name + ">", error);
    }

private:
    // Walks the children as alternating key and value. An empty pendingKey means a <key> must come
    // next; a set one means the next element is its value. With a repeated key the later value
    // replaces the earlier one.
    bool convertDict(const pugi::xml_node& node, PlistValue& out, int depth, std::string& error) const {
        out = PlistValue::makeDict();
        pugi::xml_node pendingKey;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const bool isKey = std::strcmp(child.name(), "key") == 0;
            if (!pendingKey) {
                if (!isKey) return fail(child, std::string("<") + child.name() + "> without a <key>", error);
                pendingKey = child;
                continue;
            }
            const std::string key = textOf(pendingKey);
            if (isKey) return fail(child, "key '" + key + "' has no value", error);
            PlistValue value;
            if (!convert(child, value, depth + 1, error)) {
                error = "key '" + key + "': " + error;
                return false;
            }
            out.set(key, std::move(value));
            pendingKey = pugi::xml_node();
        }
        // A key still waiting after the last child has no value; the error points at the key
        // itself.
        if (pendingKey) return fail(pendingKey, "key '" + textOf(pendingKey) + "' has no value", error);
        return true;
    }

    bool fail(const pugi::xml_node& node, const std::string& what, std::string& error) const {
        error = "line " + std::to_string(lineAtOffset(m_source, node.offset_debug())) + ": " + what;
        return false;
    }

    // A reference, not a copy, so the text must outlive the converter. It serves only to count
    // lines for error messages.
    const std::string& m_source;
};

}  // namespace

bool parseNumber(const std::string& text, double& out) {
    std::string_view digits = trimmed(text);
    // from_chars takes no leading '+'; a second sign after it must still be refused.
    if (!digits.empty() && digits.front() == '+') {
        // "+1.5" goes on as "1.5", while "+-1" and "++1" are refused here, since the parser would
        // otherwise see "-1" as a valid number.
        digits.remove_prefix(1);
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) return false;
    }
    if (digits.empty()) return false;
    double value = 0.0;
    // The result stays in a local until it is known to be finite, so `out` keeps its old value on
    // every failure.
    if (!parseDecimal(digits, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parsePlist(const std::string& xmlText, PlistValue& out, std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        error = "line " + std::to_string(lineAtOffset(xmlText, result.offset)) + ": " + result.description();
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    if (std::strcmp(root.name(), "plist") != 0) {
        error = std::string("root element is <") + root.name() + ">, not <plist>";
        return false;
    }
    pugi::xml_node valueNode;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        // The loop runs on after the first element just to catch a second one.
        if (valueNode) {
            error = "<plist> holds more than one value";
            return false;
        }
        valueNode = child;
    }
    if (!valueNode) {
        error = "<plist> holds no value";
        return false;
    }
    // Conversion fills arrays and dictionaries as it goes, so a late error leaves a partial tree.
    // Building it in a local and moving it at the end keeps that tree away from the caller.
    PlistValue value;
    if (!Converter(xmlText).convert(valueNode, value, 0, error)) return false;
    out = std::move(value);
    return true;
}

bool loadPlistFile(const std::string& fullPath, PlistValue& out) {
    std::string text;
    std::string problem;
    if (detail::readFileCapped(fullPath, FileLimits::kPlist, text, problem) != detail::ReadStatus::Ok) {
        logError("Plist: cannot read '%s': %s", fullPath.c_str(), problem.c_str());
        return false;
    }
    std::string error;
    if (!parsePlist(text, out, error)) {
        logError("Plist: cannot parse '%s': %s", fullPath.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
