#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "desktop/host/ScriptEvent.h"
#include "engine/base/Geometry.h"

class ScriptTarget;

// A player's fingers: gestures become touch downs, moves and ups spread over frames, delivered to
// the host's input one frame at a time like a real finger's. Also the host events (back key,
// background, ad callbacks) as single steps. Locations are in design units.
class Hand {
public:
    // Down now, up `holdFrames` later.
    void tap(const engine::Vec2& at, int id = 0, int holdFrames = 3);
    // Down at the first point, then through each point in turn, `framesPerLeg` frames between
    // points, up at the last.
    void drag(const std::vector<engine::Vec2>& points, int framesPerLeg, int id = 0);
    // Nothing for `frames` frames.
    void wait(int frames);
    void event(ScriptEvent::Kind kind, int adType = 0);

    // Delivers this frame's steps; false when nothing was waiting.
    bool playFrame(ScriptTarget& target);
    bool isIdle() const { return m_steps.empty(); }
    // Cancels every finger that is down and forgets the rest.
    void cancelAll(ScriptTarget& target);
    uint64_t eventsSent() const { return m_sent; }

private:
    struct Step {
        ScriptEvent event;
        bool endsFrame = false;
    };

    void push(ScriptEvent::Kind kind, int id, const engine::Vec2& at, bool endsFrame);

    std::deque<Step> m_steps;
    std::vector<std::pair<int, engine::Vec2>> m_down;
    uint64_t m_sent = 0;
};
