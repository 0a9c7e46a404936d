#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "autoplay/ScriptEvent.h"

class ScriptTarget;

// Replays script events frame by frame. Frame n starts at n/60 s; an event at time t reaches the
// target just before the first frame that starts at or after t. A tap's up comes 0.05 s after its
// down; a drag moves on every frame between its down and its up. Taps and drags use touch id 0.
class ScriptPlayer {
public:
    explicit ScriptPlayer(const std::vector<ScriptEvent>& events);

    // The first frame that starts at or after `seconds`: 0 for times before the start (or NaN), and
    // never past the frame on which the latest drag can end.
    static int64_t frameAt(double seconds);

    // Delivers every step due before `frame`, including steps of earlier frames not yet given.
    void playFrame(int64_t frame, ScriptTarget& target);
    bool isFinished() const { return m_next == m_steps.size(); }

private:
    struct Step {
        int64_t frame = 0;
        ScriptEvent event;  // kind, id and `to` as the location
    };

    void expand(const ScriptEvent& event);
    void add(int64_t frame, const ScriptEvent& event, ScriptEvent::Kind kind, const engine::Vec2& location);
    void deliver(const Step& step, ScriptTarget& target);

    std::vector<Step> m_steps;
    size_t m_next = 0;
    // Where each touch id was last, for cancellations.
    std::map<int, engine::Vec2> m_lastLocation;
};
