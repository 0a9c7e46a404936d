#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace vfbench {

// The sprite workload every program runs, so ours and the peers move the same sprites the same way:
// each sprite sits at a base point, travels by `dx, dy` and back (one second each way), spins at a
// steady rate and keeps one tint. Screen 1024 x 768, y up.
struct SpriteMotion {
    float x = 0.f, y = 0.f;    // base position (centre)
    float dx = 0.f, dy = 0.f;  // travel of one leg
    float rotation = 0.f;      // degrees at t = 0, clockwise
    float spin = 0.f;          // degrees per second
    uint8_t r = 255, g = 255, b = 255;
};

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr float kLegSeconds = 1.f;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Deterministic (a fixed linear congruential sequence), so every program gets the same sprites.
inline std::vector<SpriteMotion> makeMotions(int count) {
    std::vector<SpriteMotion> motions(static_cast<size_t>(count));
    uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (SpriteMotion& m : motions) {
        m.x = 32.f + next() * (kScreenWidth - 64);
        m.y = 32.f + next() * (kScreenHeight - 64);
        m.dx = (next() - 0.5f) * 128.f;
        m.dy = (next() - 0.5f) * 128.f;
        m.rotation = next() * 360.f;
        m.spin = 45.f + next() * 90.f;
        m.r = static_cast<uint8_t>(128 + next() * 127);
        m.g = static_cast<uint8_t>(128 + next() * 127);
        m.b = static_cast<uint8_t>(128 + next() * 127);
    }
    return motions;
}

// How far along its leg a sprite is at time t: 0 -> 1 -> 0 every two legs.
inline float legFraction(double t) {
    const double p = std::fmod(t, 2.0 * kLegSeconds) / kLegSeconds;
    return static_cast<float>(p < 1.0 ? p : 2.0 - p);
}

}  // namespace vfbench
