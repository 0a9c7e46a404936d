/*
 * Serves wall-clock time from an installed source, or from gettimeofday when there is none. A
 * ManualClock is that source for as long as it lives.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

namespace engine {
namespace {

Clock::Source& source() {
    static Clock::Source s;
    return s;
}

}  // namespace

WallTime Clock::now() {
    if (source()) return source()();
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}

ManualClock::ManualClock(int64_t startSeconds) : m_microseconds(startSeconds * 1000000) {
    Clock::setSource([this] { return current(); });
}

ManualClock::~ManualClock() {
    // The source captured this, so it must go now. The system clock returns, not a source set
    // earlier.
    Clock::setSource(nullptr);
}

void ManualClock::advanceMicroseconds(int64_t us) {
    m_microseconds += us;
}

WallTime ManualClock::current() const {
    return {m_microseconds / 1000000, m_microseconds % 1000000};
}

}  // namespace engine
