/*
 * Turns timed events into steps of one frame each, then hands them to a target as the frames come
 * round. Construction expands taps and drags into touches and sorts the steps by frame; after that
 * the list stays fixed and a cursor moves through it, forwards only. The last place of each touch
 * id is remembered between deliveries, because a cancel carries no position of its own.
 */
#include "desktop/host/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "autoplay/ScriptTarget.h"
#include "desktop/host/RunLimits.h"
#include "engine/core/Director.h"

namespace {

using Kind = ScriptEvent::Kind;
constexpr double kFramesPerSecond = 60.0;
constexpr double kTapSeconds = 0.05;

}  // namespace

// Rounds up to a whole frame: 0.11 s x 60 is 6.6 and gives frame 7, while 0.1 s gives frame 6.
int64_t ScriptPlayer::frameAt(double seconds) {
    // Times are checked where they are read; the bounds keep the conversion defined whatever comes
    // (a drag may end an hour after the latest start, and NaN fails the first test).
    constexpr double kLatest = RunLimits::kLatestSeconds + RunLimits::kLongestDragSeconds;
    if (!(seconds > 0.0)) return 0;
    // A little slack so that 0.05 s x 60 lands on frame 3 despite rounding.
    return static_cast<int64_t>(std::ceil(std::min(seconds, kLatest) * kFramesPerSecond - 1e-6));
}

ScriptPlayer::ScriptPlayer(const std::vector<ScriptEvent>& events) {
    for (const ScriptEvent& event : events)
        expand(event);
    // Events arrive in time order, but the later steps of a drag can fall after the events that
    // follow it. Stability keeps the script's order for steps on the same frame.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
}

// Copies the whole event, so ad types, error codes and sizes travel along with the step.
void ScriptPlayer::add(int64_t frame, const ScriptEvent& event, Kind kind, const engine::Vec2& location) {
    Step step{frame, event};
    step.event.kind = kind;
    step.event.to = location;
    m_steps.push_back(step);
}

void ScriptPlayer::expand(const ScriptEvent& event) {
    const int64_t first = frameAt(event.seconds);
    switch (event.kind) {
        case Kind::Tap: {
            ScriptEvent touch = event;
            touch.id = 0;
            add(first, touch, Kind::Down, event.from);
            // The up comes at least one frame after the down. A tap at 1 s goes down on frame 60
            // and up on frame 63.
            add(std::max(first + 1, frameAt(event.seconds + kTapSeconds)), touch, Kind::Up, event.from);
            break;
        }
        case Kind::Drag: {
            ScriptEvent touch = event;
            touch.id = 0;
            const int64_t last = std::max(first + 1, frameAt(event.seconds + event.duration));
            add(first, touch, Kind::Down, event.from);
            for (int64_t frame = first + 1; frame < last; ++frame) {
                // The share of the drag done when this frame starts. A drag at 1 s lasting 0.5 s
                // runs from frame 60 to 90; at frame 75, t is (1.25 - 1) / 0.5 = 0.5.
                const double t =
                    (static_cast<double>(frame) / kFramesPerSecond - event.seconds) / event.duration;
                const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
                add(frame, touch, Kind::Move, event.from + (event.to - event.from) * f);
            }
            add(last, touch, Kind::Up, event.to);
            break;
        }
        default:
            add(first, event, event.kind, event.to);
            break;
    }
}

void ScriptPlayer::playFrame(int64_t frame, ScriptTarget& target) {
    while (m_next < m_steps.size() && m_steps[m_next].frame <= frame)
        deliver(m_steps[m_next++], target);
}

void ScriptPlayer::deliver(const Step& step, ScriptTarget& target) {
    const ScriptEvent& e = step.event;
    switch (e.kind) {
        case Kind::Down:
            m_lastLocation[e.id] = e.to;
            target.touch(engine::TouchPhase::Began, e.id, e.to);
            break;
        case Kind::Move:
            m_lastLocation[e.id] = e.to;
            target.touch(engine::TouchPhase::Moved, e.id, e.to);
            break;
        case Kind::Up:
            m_lastLocation.erase(e.id);
            target.touch(engine::TouchPhase::Ended, e.id, e.to);
            break;
        case Kind::Cancel: {
            auto last = m_lastLocation.find(e.id);
            // Copied before the erase below, which invalidates the iterator. An id that is not
            // down gets a default Vec2.
            const engine::Vec2 where = last != m_lastLocation.end() ? last->second : engine::Vec2();
            m_lastLocation.erase(e.id);
            target.touch(engine::TouchPhase::Cancelled, e.id, where);
            break;
        }
        case Kind::Back:
            target.back();
            break;
        case Kind::Background:
            target.background();
            break;
        case Kind::Foreground:
            target.foreground();
            break;
        case Kind::AdLoaded:
            target.adLoaded(e.adType);
            break;
        case Kind::AdFailed:
            target.adFailed(e.errorCode, e.adType);
            break;
        case Kind::AdShown:
            target.adShown(e.adType);
            break;
        case Kind::AdDismissed:
            target.adDismissed(e.adType);
            break;
        case Kind::Resize:
            target.resize(e.width, e.height);
            break;
        case Kind::Tap:
        case Kind::Drag:
            break;  // expanded into touches
    }
}
