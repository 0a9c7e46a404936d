#include "engine/io/DecimalText.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// The text as strtod in the current C locale reads it, or "" when from_chars would refuse it.
std::string localised(std::string_view text) {
    const std::string_view body = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (body.empty()) return {};
    const unsigned char first = static_cast<unsigned char>(body.front());
    if (!std::isdigit(first) && first != '.' && std::tolower(first) != 'i' && std::tolower(first) != 'n')
        return {};
    if (body.size() > 1 && body[0] == '0' && std::tolower(static_cast<unsigned char>(body[1])) == 'x')
        return {};
    const char point = *std::localeconv()->decimal_point;
    std::string copy(text);
    for (char& c : copy) {
        if (c == point && point != '.') return {};
        if (c == '.') c = point;
    }
    return copy;
}

template <class T, class Read>
bool parse(std::string_view text, T& out, Read read) {
    const std::string copy = localised(text);
    if (copy.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const T value = read(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // Overflow, or a non-zero number that became zero; a subnormal result is kept.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    out = value;
    return true;
}

}  // namespace

bool parseDecimal(std::string_view text, double& out) {
    return parse(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool parseDecimal(std::string_view text, float& out) {
    return parse(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

}  // namespace engine
