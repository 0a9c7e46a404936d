/*
 * Small value types for colours, held as bytes or floats, and for the pair of factors that blends
 * a drawn colour with what is already there. Colours default to white, opaque where they have an
 * alpha. Conversion goes one way, from Color3B through Color4B to Color4F.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B gray() { return {166, 166, 166}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
    static constexpr Color3B green() { return {0, 255, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Maps 0..255 onto 0..1, so 255 becomes 1 and 51 becomes 0.2. Explicit, so bytes do not turn
    // into floats unnoticed.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Source and destination factors, as GL blend enums (GL_ONE = 1, GL_ONE_MINUS_SRC_ALPHA = 0x0303 ...),
// so the values read from particle files pass through unchanged.
struct BlendFunc {
    // The defaults are the same pair that alphaPremultiplied() returns.
    uint32_t src = 1;
    uint32_t dst = 0x0303;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // Whether a transparent black source leaves the destination exactly as it was.
    constexpr bool keepsDestinationUnderClear() const {
        // With additive blending the result is source * src + destination * dst. A source of all
        // zeros removes the first term whatever src is, so the destination survives when dst works
        // out to 1: kOne directly, the other two as 1 - 0. kSrcAlpha would give 0 and erase it.
        return dst == kOne || dst == kOneMinusSrcAlpha || dst == kOneMinusSrcColor;
    }

    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstColor = 0x0306;
    static constexpr uint32_t kOneMinusDstColor = 0x0307;
    static constexpr uint32_t kSrcColor = 0x0300;
    static constexpr uint32_t kOneMinusSrcColor = 0x0301;
    static constexpr uint32_t kDstAlpha = 0x0304;
    static constexpr uint32_t kOneMinusDstAlpha = 0x0305;

    // Premultiplied "over": the default for every texture we upload.
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    // For colours not yet multiplied by their alpha: the blend does it, so a red of 200 at half
    // alpha adds 100.
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    // Keeps the whole destination and adds the source on top, so overlaps can only get brighter.
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // Source * 1 + destination * 0: the source replaces what was there, whatever its alpha.
    static constexpr BlendFunc disable() { return {kOne, kZero}; }
};

}  // namespace engine
