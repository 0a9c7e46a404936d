#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One node of a property list: a dictionary, array, string, real, integer, boolean, data or date.
// Accessors never fail: asking a value for the wrong type gives the fallback.
class PlistValue {
public:
    enum class Type { Dict, Array, String, Real, Integer, Bool, Data, Date };

    // An empty string.
    PlistValue() = default;

    static PlistValue makeDict();
    static PlistValue makeArray();
    static PlistValue makeString(std::string text);
    static PlistValue makeReal(double value);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeBool(bool value);
    static PlistValue makeData(std::vector<uint8_t> bytes);
    // The ISO 8601 text as written.
    static PlistValue makeDate(std::string text);

    Type getType() const { return m_type; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // The text of a string or date; empty for every other type.
    const std::string& asString() const;
    // Reals, integers and strings that are wholly a number; false for anything else.
    bool getNumber(double& out) const;
    float asFloat(float fallback = 0.f) const;
    // As getNumber, truncated toward zero; the fallback when out of int range.
    int asInt(int fallback = 0) const;
    // Booleans, numbers (non-zero is true) and the strings true/yes/false/no in any case.
    bool asBool(bool fallback = false) const;
    // The decoded bytes of a data value; empty for every other type.
    const std::vector<uint8_t>& asData() const;

    // Entries of a dictionary or elements of an array; 0 for the other types.
    size_t size() const { return m_items.size(); }
    // Null when out of range.
    const PlistValue* at(size_t index) const;
    // The key of a dictionary's index-th entry (in file order); empty when out of range.
    const std::string& keyAt(size_t index) const;
    // Null when this is no dictionary or the key is absent.
    const PlistValue* find(const std::string& key) const;

    // Builders; ignored on the wrong type. set() replaces an existing key.
    void append(PlistValue value);
    void set(const std::string& key, PlistValue value);

private:
    Type m_type = Type::String;
    bool m_bool = false;
    int64_t m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
    std::vector<uint8_t> m_data;
    std::vector<std::string> m_keys;
    std::vector<PlistValue> m_items;
};

}  // namespace engine
