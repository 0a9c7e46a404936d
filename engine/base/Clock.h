#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Wall-clock time as the C library reports it (seconds and microseconds since the epoch).
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;
    int64_t totalMilliseconds() const { return seconds * 1000 + microseconds / 1000; }
};

// The engine's wall clock. Real time by default; the headless runner and tests install their own
// source so that everything reading the time is repeatable.
class Clock {
public:
    using Source = std::function<WallTime()>;

    static WallTime now();
    // An empty source restores the system clock.
    static void setSource(Source source);
};

// A hand-driven source: starts at a fixed time and moves only when told.
class ManualClock {
public:
    explicit ManualClock(int64_t startSeconds = 1700000000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advanceMicroseconds(int64_t us);
    void advanceSeconds(double s) {
        advanceMicroseconds(static_cast<int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)));
    }
    WallTime current() const;

private:
    int64_t m_microseconds;
};

}  // namespace engine
