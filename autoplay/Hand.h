#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "autoplay/Pace.h"
#include "autoplay/ScriptEvent.h"
#include "autoplay/Sightings.h"
#include "engine/base/Geometry.h"

class ScriptTarget;

namespace engine {
class Node;
}

// A player's fingers: gestures become touch downs, moves and ups spread over frames, delivered to
// the host's input one frame at a time like a real finger's. Also the host events (back key,
// background, ad callbacks) as single steps. Locations are in design units.
//
// What a player means to touch goes through press, tapAt and stroke: they touch only what lies inside
// the reachable area, and keep to the pace (not before the target has been in sight for the reaction
// time, not sooner than the gap after the last press). When they hold back they send nothing, wait
// until it may go (or, out of reach, as long as the gesture would have taken), and answer false: the
// player looks again then.
class Hand {
public:
    Hand() = default;
    explicit Hand(const Pace& pace) : m_pace(pace) {}

    // Presses a control: its centre, once the whole of it is reachable. A control that is not is noted
    // (missedControl) under `name`, for the player to report if it stays out of reach.
    bool press(const engine::Node* control, const std::string& name, int holdFrames = 3);
    // Whether the whole control is reachable; if not, notes it as missedControl() under `name`.
    bool canReach(const engine::Node* control, const std::string& name);
    // Taps a reachable point because of `cause` (what the player reacts to; null for nothing in
    // particular).
    bool tapAt(const engine::Vec2& at, const engine::Node* cause, int holdFrames);
    // A stroke through reachable points because of `cause`, `framesPerLeg` frames between points,
    // stretched to the pace's shortest stroke.
    bool stroke(const std::vector<engine::Vec2>& points, int framesPerLeg, const engine::Node* cause);

    // Down now, up `holdFrames` later, wherever `at` is.
    void tap(const engine::Vec2& at, int id = 0, int holdFrames = 3);
    // Down at the first point, then through each point in turn, `framesPerLeg` frames between
    // points, up at the last.
    void drag(const std::vector<engine::Vec2>& points, int framesPerLeg, int id = 0);
    // Nothing for `frames` frames.
    void wait(int frames);
    void event(ScriptEvent::Kind kind, int adType = 0);

    // What is in sight now (the running scene, or null during a fade); needed for a reaction time.
    void see(engine::Node* scene);
    // Delivers this frame's steps; false when nothing was waiting.
    bool playFrame(ScriptTarget& target);
    bool isIdle() const { return m_steps.empty(); }
    // Cancels every finger that is down and forgets the rest.
    void cancelAll(ScriptTarget& target);
    uint64_t eventsSent() const { return m_sent; }
    const Pace& pace() const { return m_pace; }

    // The control that press last found out of reach, with where it was, and for how many frames
    // presses have been missing since a press last went out; "" and 0 after a press.
    const std::string& missedControl() const { return m_missed; }
    int64_t framesMissing() const { return m_missed.empty() ? 0 : m_frame - m_missedSince; }
    // A new scene: what the last one kept out of reach no longer counts.
    void forgetMissed() { m_missed.clear(); }

private:
    struct Step {
        ScriptEvent event;
        bool endsFrame = false;
    };

    void push(ScriptEvent::Kind kind, int id, const engine::Vec2& at, bool endsFrame);
    // Whether a press because of `cause` may start after what is queued; if not, waits until it may.
    bool mayPress(const engine::Node* cause);

    Pace m_pace;
    Sightings m_sightings;
    std::deque<Step> m_steps;
    std::vector<std::pair<int, engine::Vec2>> m_down;
    uint64_t m_sent = 0;
    // Frames played so far, and the frame the last touch went down in.
    int64_t m_frame = 0;
    int64_t m_lastDown = -1000000;
    std::string m_missed;
    int64_t m_missedSince = 0;
};
