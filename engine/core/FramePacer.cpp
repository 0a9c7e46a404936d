/*
 * Turns clock readings into a count of fixed 1/60 s frames by stepping one stored deadline.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>

namespace engine {

int FramePacer::framesDue(double nowSeconds) {
    int due = 0;
    while (nowSeconds + kSlackSeconds >= m_nextFrame && due < kMaxCatchUp) {
        m_nextFrame += kFrameSeconds;
        ++due;
    }
    // Still due after four steps, so the backlog is dropped and the deadline restarts from now.
    if (nowSeconds + kSlackSeconds >= m_nextFrame) m_nextFrame = nowSeconds + kFrameSeconds;
    return due;
}

double FramePacer::secondsUntilNextFrame(double nowSeconds) const {
    return std::max(0.0, m_nextFrame - kSlackSeconds - nowSeconds);
}

}  // namespace engine
