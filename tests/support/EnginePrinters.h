/*
 * Writes the engine's geometry and colour values as short text for GoogleTest, which calls the
 * PrintTo overload matching the value's type. The functions are inline, so several test sources of
 * one program can include them.
 */
#pragma once

#include <ostream>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

// Readable values in failure messages and parameterised test names. In namespace engine, so that
// GoogleTest finds them by argument-dependent lookup.
namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "[" << r.origin.x << ", " << r.origin.y << " " << r.size.width << "x" << r.size.height << "]";
}
// The int casts make the channels print as numbers; a byte-sized channel streamed directly would
// come out as a character, 65 as A.
inline void PrintTo(const Color3B& c, std::ostream* os) {
    *os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
inline void PrintTo(const Color4F& c, std::ostream* os) {
    *os << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}
inline void PrintTo(const AffineTransform& t, std::ostream* os) {
    *os << "[a=" << t.a << " b=" << t.b << " c=" << t.c << " d=" << t.d << " tx=" << t.tx << " ty=" << t.ty
        << "]";
}

}  // namespace engine
