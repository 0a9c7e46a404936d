#pragma once

// The browser build's libc++ (emscripten 3.1.6) has no floating-point to_chars/from_chars, which the
// engine uses for locale-free number text that reads back exactly. This fills the gap for that build
// only (it is force-included there): to_chars writes the shortest %g text that reads back as the
// same value, from_chars reads like the standard one (no leading space or '+', no hex).

#include <charconv>
#include <version>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace vf_compat {

template <class T>
T parse(const char* text, char** end) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::isnan(value) || parse<T>(text, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    std::string text(first, last);
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == sign || text[sign] == '+' || text[sign] == '-' ||
        std::isspace(static_cast<unsigned char>(text[sign])))
        return {first, std::errc::invalid_argument};
    // The general format has no hex: "0x10" is a zero followed by other text.
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const T parsed = parse<T>(start, &end);
    if (end == start) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - start);
    // strtod also reports a denormal result as a range error; only overflow and underflow to zero are.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

}  // namespace vf_compat

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_to_chars)

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return vf_compat::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return vf_compat::toChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return vf_compat::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return vf_compat::fromChars(first, last, value);
}

}  // namespace std

#endif
