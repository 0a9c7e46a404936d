/*
 * Plays the part of the platform's frame loop for tests: a frame runs the steps that are due, then
 * the director's main loop, and last moves the manual clock and the frame count on. The touch and
 * key helpers queue an event first and then run a frame to deliver it. Times in seconds are turned
 * into frame numbers, so the schedule never depends on real time.
 */
#include "support/HeadlessDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KeypadDispatcher.h"

namespace vftest {
namespace {

int64_t toFrames(double seconds) {
    return static_cast<int64_t>(std::llround(seconds / HeadlessDirector::kFrameSeconds));
}

}  // namespace

HeadlessDirector::HeadlessDirector() {
    // Reset before the sink is taken, so lines logged by what an earlier test left on stage do not
    // land in this capture.
    engine::Director::getInstance()->reset();
    m_previousSink = engine::setLogSink(
        [this](engine::LogLevel, const char*, const std::string& line) { m_lines.push_back(line); });
}

HeadlessDirector::~HeadlessDirector() {
    // Reset first, so lines written while the scenes leave the stage are still captured here.
    engine::Director::getInstance()->reset();
    // The sink being replaced holds `this`, so it has to go before m_lines is destroyed.
    engine::setLogSink(std::move(m_previousSink));
}

void HeadlessDirector::runOneFrame() {
    // Steps may add steps; those due now run in this same pass.
    for (size_t i = 0; i < m_steps.size();) {
        // A step whose time has already passed still runs, in the next frame. A step that keeps
        // adding steps already due would never let this loop end.
        if (m_steps[i].frame <= m_frames) {
            // Taken out of the list before it is called, because the step may call at(), which can
            // move the elements of m_steps.
            auto step = std::move(m_steps[i].step);
            m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(i));
            step();
        } else {
            ++i;
        }
    }
    engine::Director::getInstance()->mainLoop();
    // From the frame count, so 60 frames are exactly one second on the clock.
    const auto micros = [](int64_t frames) {
        return std::llround(static_cast<double>(frames) * kFrameSeconds * 1e6);
    };
    // Advancing by the difference of two rounded totals keeps errors from adding up: the first
    // three frames move 16667, 16666 and 16667 microseconds, 50000 in all.
    m_clock.advanceMicroseconds(micros(m_frames + 1) - micros(m_frames));
    ++m_frames;
}

void HeadlessDirector::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        runOneFrame();
}

// Each call rounds on its own: three calls with 0.01 run three frames, while runUntil(0.03) from
// the start runs two.
void HeadlessDirector::runSeconds(double seconds) {
    runFrames(static_cast<int>(toFrames(seconds)));
}

void HeadlessDirector::runUntil(double seconds) {
    const int64_t target = toFrames(seconds);
    while (m_frames < target)
        runOneFrame();
}

void HeadlessDirector::at(double seconds, std::function<void()> step) {
    // Rounds up, so 0.105 s (6.3 frames) means frame 7. The small subtraction stops floating-point
    // noise just above a whole number from costing an extra frame.
    const int64_t frame = static_cast<int64_t>(std::ceil(seconds / kFrameSeconds - 1e-9));
    // Kept sorted by frame; equal frames keep the order they were added in.
    auto pos = std::upper_bound(m_steps.begin(), m_steps.end(), frame,
                                [](int64_t f, const TimedStep& s) { return f < s.frame; });
    m_steps.insert(pos, TimedStep{frame, std::move(step)});
}

void HeadlessDirector::queueTouch(engine::TouchPhase phase, int id, const engine::Vec2& location) {
    director()->queueTouchInDesign(phase, id, location);
}

void HeadlessDirector::queueBack() {
    director()->queueKey(engine::KeyCode::Back);
}

void HeadlessDirector::touchDown(const engine::Vec2& location, int id) {
    queueTouch(engine::TouchPhase::Began, id, location);
    runOneFrame();
}

void HeadlessDirector::touchMove(const engine::Vec2& location, int id) {
    queueTouch(engine::TouchPhase::Moved, id, location);
    runOneFrame();
}

void HeadlessDirector::touchUp(const engine::Vec2& location, int id) {
    queueTouch(engine::TouchPhase::Ended, id, location);
    runOneFrame();
}

void HeadlessDirector::touchCancel(const engine::Vec2& location, int id) {
    queueTouch(engine::TouchPhase::Cancelled, id, location);
    runOneFrame();
}

void HeadlessDirector::tap(const engine::Vec2& location, int id) {
    touchDown(location, id);
    touchUp(location, id);
}

void HeadlessDirector::pressBack() {
    queueBack();
    runOneFrame();
}

bool HeadlessDirector::hasLogLine(std::string_view part) const {
    return countLogLines(part) > 0;
}

// A line counts once however often it holds `part`, and an empty `part` matches every line.
size_t HeadlessDirector::countLogLines(std::string_view part) const {
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(), [part](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

}  // namespace vftest
