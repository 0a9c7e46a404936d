#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds JSON text: objects and arrays nest, object members are written as key() then a value.
// Objects put one member per line, indented; arrays of plain values stay on one line. Strings are
// escaped; numbers that JSON cannot hold (NaN, infinities) are written as null.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const std::string& name);

    void value(const std::string& text);
    void value(const char* text);  // null for a null pointer
    void value(double n);
    // Written with the digits a float needs, so 0.1f reads 0.1.
    void value(float n);
    void value(int64_t n);
    void value(int n) { value(static_cast<int64_t>(n)); }
    void value(bool flag);
    void null();

    // The text so far; complete once every container is closed.
    const std::string& str() const { return m_out; }
    static std::string escape(const std::string& text);

private:
    struct Level {
        bool object = false;
        bool empty = true;
        bool multiline = false;
    };

    // Separator and indentation before a new value (not after a key).
    void beforeValue(bool container);
    void close(char bracket);
    void newline(size_t depth);
    template <class Number>
    void number(Number n);

    std::string m_out;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};
