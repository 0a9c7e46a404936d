#pragma once

#include <string_view>

namespace engine {

// Reads the whole of `text` as a floating-point number, as std::from_chars does: an optional '-',
// no blanks, no '+', no hex; "inf" and "nan" allowed; a value out of range is refused. The
// decimal point is '.' whatever the C locale says. False leaves `out` as it was. (The C++ library
// of the Android NDK has no from_chars for floating point.)
bool parseDecimal(std::string_view text, double& out);
bool parseDecimal(std::string_view text, float& out);

}  // namespace engine
