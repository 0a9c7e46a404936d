/*
 * Stores one property-list node as a type tag beside a separate field for each kind of payload.
 * The factories set the tag and the matching field, and the accessors look at the tag before they
 * trust a payload. Number requests go through getNumber, which reads strings with parseNumber, so
 * text such as "12" also works as a number. A dictionary is a pair of parallel vectors, one of
 * keys and one of items, searched linearly so that entries keep their insertion order.
 */
#include "engine/io/PlistValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/io/Plist.h"

namespace engine {
namespace {

// One static string lets accessors return a reference that stays valid when there is no text to
// give.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

// Only text is lowered, so word must already be in lower case. Both must end together: "tru" and
// "trueish" do not match "true".
bool equalsIgnoringCase(const std::string& text, const char* word) {
    size_t i = 0;
    for (; i < text.size() && word[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return i == text.size() && word[i] == '\0';
}

}  // namespace

PlistValue PlistValue::makeDict() {
    PlistValue value;
    value.m_type = Type::Dict;
    return value;
}

PlistValue PlistValue::makeArray() {
    PlistValue value;
    value.m_type = Type::Array;
    return value;
}

PlistValue PlistValue::makeString(std::string text) {
    PlistValue value;
    // The tag is not set here because a default-constructed value is already a string.
    value.m_text = std::move(text);
    return value;
}

PlistValue PlistValue::makeReal(double real) {
    PlistValue value;
    value.m_type = Type::Real;
    value.m_real = real;
    return value;
}

PlistValue PlistValue::makeInteger(int64_t integer) {
    PlistValue value;
    value.m_type = Type::Integer;
    value.m_integer = integer;
    return value;
}

PlistValue PlistValue::makeBool(bool flag) {
    PlistValue value;
    value.m_type = Type::Bool;
    value.m_bool = flag;
    return value;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue value;
    value.m_type = Type::Data;
    value.m_data = std::move(bytes);
    return value;
}

PlistValue PlistValue::makeDate(std::string text) {
    PlistValue value;
    value.m_type = Type::Date;
    value.m_text = std::move(text);
    return value;
}

const std::string& PlistValue::asString() const {
    return m_type == Type::String || m_type == Type::Date ? m_text : emptyString();
}

bool PlistValue::getNumber(double& out) const {
    switch (m_type) {
        case Type::Real:
            out = m_real;
            return true;
        case Type::Integer:
            // A double holds integers exactly only up to 2^53, so 9007199254740993 comes out as
            // 9007199254740992. asInt reads the integer directly and does not lose digits this
            // way.
            out = static_cast<double>(m_integer);
            return true;
        case Type::String:
            return parseNumber(m_text, out);
        default:
            return false;
    }
}

float PlistValue::asFloat(float fallback) const {
    double number = 0.0;
    return getNumber(number) ? static_cast<float>(number) : fallback;
}

int PlistValue::asInt(int fallback) const {
    if (m_type == Type::Integer) {
        const bool fits =
            m_integer >= std::numeric_limits<int>::min() && m_integer <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(m_integer) : fallback;
    }
    double number = 0.0;
    if (!getNumber(number)) return fallback;
    // Truncating before the range check lets 2147483647.5 through as 2147483647, and turns -3.9
    // into -3.
    number = std::trunc(number);
    // Both int limits are exact as doubles, and the check must come first because casting an
    // out-of-range double is undefined behaviour.
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(number) : fallback;
}

bool PlistValue::asBool(bool fallback) const {
    if (m_type == Type::Bool) return m_bool;
    // Words are tried before numbers. A string such as "0" matches no word and goes on to
    // getNumber, giving false; "maybe" fails there too and gives the fallback.
    if (m_type == Type::String) {
        if (equalsIgnoringCase(m_text, "true") || equalsIgnoringCase(m_text, "yes")) return true;
        if (equalsIgnoringCase(m_text, "false") || equalsIgnoringCase(m_text, "no")) return false;
    }
    double number = 0.0;
    return getNumber(number) ? number != 0.0 : fallback;
}

const std::vector<uint8_t>& PlistValue::asData() const {
    static const std::vector<uint8_t> empty;
    return m_type == Type::Data ? m_data : empty;
}

// The pointer refers into m_items, so a later append() or set() on this value can invalidate it.
const PlistValue* PlistValue::at(size_t index) const {
    return index < m_items.size() ? &m_items[index] : nullptr;
}

const std::string& PlistValue::keyAt(size_t index) const {
    return index < m_keys.size() ? m_keys[index] : emptyString();
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (m_type != Type::Dict) return nullptr;
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    return found == m_keys.end() ? nullptr : &m_items[static_cast<size_t>(found - m_keys.begin())];
}

void PlistValue::append(PlistValue value) {
    if (m_type == Type::Array) m_items.push_back(std::move(value));
}

void PlistValue::set(const std::string& key, PlistValue value) {
    if (m_type != Type::Dict) return;
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found != m_keys.end()) {
        // Replacing in place keeps the entry's original position in the order.
        m_items[static_cast<size_t>(found - m_keys.begin())] = std::move(value);
        return;
    }
    // Both vectors grow together, since find() and keyAt() rely on equal indices for a key and its
    // item.
    m_keys.push_back(key);
    m_items.push_back(std::move(value));
}

}  // namespace engine
