#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace vftest {

// Drives the engine's director frame by frame without a window, as the headless runner does: each
// frame is one Director::mainLoop() of 1/60 s and moves a hand-driven wall clock by the same step.
// Captures every log line while it lives. Construction and destruction reset the director, so each
// test starts and ends clean; declare it after anything the scenes still use while they leave the
// stage (journals, renderers, views), so it is destroyed first.
class HeadlessDirector {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    HeadlessDirector();
    ~HeadlessDirector();
    HeadlessDirector(const HeadlessDirector&) = delete;
    HeadlessDirector& operator=(const HeadlessDirector&) = delete;

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::ManualClock& clock() { return m_clock; }

    void runFrames(int frames);
    // Rounded to whole frames.
    void runSeconds(double seconds);
    // Runs until `seconds` (rounded to frames) have passed since construction; nothing if already there.
    void runUntil(double seconds);
    // Frames run by this fixture and the matching time.
    int64_t frames() const { return m_frames; }
    double seconds() const { return static_cast<double>(m_frames) * kFrameSeconds; }

    // Runs `step` just before the first frame that starts at or after `seconds` since construction.
    // Steps due at the same frame run in the order they were added.
    void at(double seconds, std::function<void()> step);

    // Queued for the next frame (several fingers or keys in one frame); locations in design units.
    void queueTouch(engine::TouchPhase phase, int id, const engine::Vec2& location);
    void queueBack();

    // Each queues one event and runs one frame so it is delivered.
    void touchDown(const engine::Vec2& location, int id = 0);
    void touchMove(const engine::Vec2& location, int id = 0);
    void touchUp(const engine::Vec2& location, int id = 0);
    void touchCancel(const engine::Vec2& location, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const engine::Vec2& location, int id = 0);
    void pressBack();

    const std::vector<std::string>& logLines() const { return m_lines; }
    bool hasLogLine(std::string_view part) const;
    size_t countLogLines(std::string_view part) const;
    void clearLog() { m_lines.clear(); }

private:
    struct TimedStep {
        int64_t frame;
        std::function<void()> step;
    };

    void runOneFrame();

    engine::ManualClock m_clock;
    engine::LogSink m_previousSink;
    std::vector<std::string> m_lines;
    std::vector<TimedStep> m_steps;
    int64_t m_frames = 0;
};

}  // namespace vftest
