/*
 * Turns taps, strokes and pauses into a queue of one-frame steps and sends them to the target as
 * touches. press, tapAt and stroke check reach and then mayPress; if either refuses, they queue a
 * pause and return false, and the caller has to look again and retry. playFrame must run once per
 * frame, because it advances m_frame, the clock behind press gaps, reaction times and missed
 * controls. tap and drag skip those checks, so only the press gap in playFrame holds them back.
 */
#include "autoplay/Hand.h"

#include <algorithm>
#include <cstdio>

#include "autoplay/SceneReader.h"
#include "autoplay/ScriptTarget.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace {

std::string describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "x %.0f to %.0f, y %.0f to %.0f", static_cast<double>(r.getMinX()),
                  static_cast<double>(r.getMaxX()), static_cast<double>(r.getMinY()),
                  static_cast<double>(r.getMaxY()));
    return text;
}

}  // namespace

// Each call in this file passes true for endsFrame, so the queue's length is also the number of
// frames it takes, which mayPress relies on.
void Hand::push(ScriptEvent::Kind kind, int id, const engine::Vec2& at, bool endsFrame) {
    Step step;
    step.event.kind = kind;
    step.event.id = id;
    step.event.to = at;
    step.endsFrame = endsFrame;
    m_steps.push_back(step);
}

// Works out the frame in which the finger would go down and by how many frames that is too early.
// At frame 100 with 5 steps queued, downAt is 105; after a last press at 90 and with a gap of 20,
// early is 20 - 15 = 5. That many pauses are queued and the press is refused, so the caller judges
// the scene afresh. A null cause skips the reaction test.
bool Hand::mayPress(const engine::Node* cause) {
    const int64_t downAt = m_frame + static_cast<int64_t>(m_steps.size());
    int64_t early = m_pace.pressGapFrames - (downAt - m_lastDown);
    if (m_pace.reactionFrames > 0 && cause) {
        const int64_t age = m_sightings.age(cause, m_frame);
        // Not in sight yet: as if it had just come.
        const int64_t seen = std::max<int64_t>(age, 0) + (downAt - m_frame);
        // With a reaction time of 18, an age of 10 and 5 queued steps, seen is 15 and 3 frames are
        // short; the larger shortage counts.
        early = std::max(early, m_pace.reactionFrames - seen);
    }
    if (early <= 0) return true;
    wait(static_cast<int>(early));
    return false;
}

bool Hand::canReach(const engine::Node* control, const std::string& name) {
    if (SceneReader::isReachable(control)) return true;
    const bool first = m_missed.empty();
    // Later misses, even of another control, replace the text but keep this start, until a queued
    // gesture clears m_missed.
    if (first) m_missedSince = m_frame;
    m_missed = name + " (" + control->getClassName() + " tag " + std::to_string(control->getTag()) + ") at " +
               describe(SceneReader::worldRect(control)) + ", outside the reachable " +
               describe(SceneReader::reachableArea());
    if (first) engine::log("autoplay: out of reach: %s", m_missed.c_str());
    return false;
}

bool Hand::press(const engine::Node* control, const std::string& name, int holdFrames) {
    // Reaching for what is not there takes as long as the tap would have.
    if (!canReach(control, name)) {
        // A tap held for 3 frames takes 4: the down, two pauses and the up.
        wait(holdFrames + 1);
        return false;
    }
    if (!mayPress(control)) return false;
    tap(SceneReader::centre(control), 0, holdFrames);
    m_missed.clear();
    return true;
}

bool Hand::tapAt(const engine::Vec2& at, const engine::Node* cause, int holdFrames) {
    // Unlike in press, a point out of reach is not noted in m_missed; it only costs the tap's
    // time.
    if (!SceneReader::isReachable(at)) {
        wait(holdFrames + 1);
        return false;
    }
    if (!mayPress(cause)) return false;
    tap(at, 0, holdFrames);
    m_missed.clear();
    return true;
}

bool Hand::stroke(const std::vector<engine::Vec2>& points, int framesPerLeg, const engine::Node* cause) {
    const bool reachable = std::all_of(points.begin(), points.end(),
                                       [](const engine::Vec2& p) { return SceneReader::isReachable(p); });
    const int legs = std::max(static_cast<int>(points.size()) - 1, 0);
    // Rounded up so the stroke is not shorter than the pace asks: 3 legs of 6 frames fall short of
    // 20, so each leg gets 22 / 3 = 7.
    if (legs > 0 && framesPerLeg * legs < m_pace.strokeFrames)
        framesPerLeg = (m_pace.strokeFrames + legs - 1) / legs;
    if (points.empty() || !reachable) {
        // The 2 stands for the frames of the down and the up around the moves.
        wait(legs * std::max(framesPerLeg, 1) + 2);
        return false;
    }
    if (!mayPress(cause)) return false;
    drag(points, framesPerLeg);
    m_missed.clear();
    return true;
}

void Hand::see(engine::Node* scene) {
    m_sightings.update(scene, m_frame);
}

void Hand::tap(const engine::Vec2& at, int id, int holdFrames) {
    push(ScriptEvent::Kind::Down, id, at, true);
    wait(std::max(holdFrames - 1, 0));
    push(ScriptEvent::Kind::Up, id, at, true);
}

void Hand::drag(const std::vector<engine::Vec2>& points, int framesPerLeg, int id) {
    if (points.empty()) return;
    push(ScriptEvent::Kind::Down, id, points.front(), true);
    const int legFrames = std::max(framesPerLeg, 1);
    for (size_t i = 1; i < points.size(); ++i) {
        for (int f = 1; f <= legFrames; ++f) {
            // Runs from 1 / legFrames to 1, so a leg does not repeat its start and ends on its own
            // point: 30 units in 6 frames go in steps of 5.
            const float t = static_cast<float>(f) / static_cast<float>(legFrames);
            push(ScriptEvent::Kind::Move, id, points[i - 1] + (points[i] - points[i - 1]) * t, true);
        }
    }
    push(ScriptEvent::Kind::Up, id, points.back(), true);
}

void Hand::wait(int frames) {
    for (int i = 0; i < frames; ++i)
        push(ScriptEvent::Kind::Move, -1, engine::Vec2(), true);
}

void Hand::event(ScriptEvent::Kind kind, int adType) {
    Step step;
    step.event.kind = kind;
    step.event.adType = adType;
    step.endsFrame = true;
    m_steps.push_back(step);
}

bool Hand::playFrame(ScriptTarget& target) {
    // The clock runs on with an empty queue too, so gaps and ages keep growing while the hand
    // rests.
    const int64_t now = m_frame++;
    if (m_steps.empty()) return false;
    // However the gesture was queued, presses keep their distance.
    if (m_steps.front().event.kind == ScriptEvent::Kind::Down && now - m_lastDown < m_pace.pressGapFrames)
        return true;
    while (!m_steps.empty()) {
        const Step step = m_steps.front();
        m_steps.pop_front();
        const ScriptEvent& e = step.event;
        auto downAt =
            std::find_if(m_down.begin(), m_down.end(), [&](const auto& d) { return d.first == e.id; });
        switch (e.kind) {
            case ScriptEvent::Kind::Down:
                target.touch(engine::TouchPhase::Began, e.id, e.to);
                // Each finger's last place is kept until its up, so that cancelAll can end the
                // touch there.
                m_down.emplace_back(e.id, e.to);
                m_lastDown = now;
                ++m_sent;
                break;
            case ScriptEvent::Kind::Move:
                // id -1 is a pause.
                if (e.id < 0) break;
                target.touch(engine::TouchPhase::Moved, e.id, e.to);
                if (downAt != m_down.end()) downAt->second = e.to;
                ++m_sent;
                break;
            case ScriptEvent::Kind::Up:
                target.touch(engine::TouchPhase::Ended, e.id, e.to);
                if (downAt != m_down.end()) m_down.erase(downAt);
                ++m_sent;
                break;
            case ScriptEvent::Kind::Back:
                target.back();
                ++m_sent;
                break;
            case ScriptEvent::Kind::Background:
                target.background();
                ++m_sent;
                break;
            case ScriptEvent::Kind::Foreground:
                target.foreground();
                ++m_sent;
                break;
            case ScriptEvent::Kind::AdShown:
                target.adShown(e.adType);
                ++m_sent;
                break;
            case ScriptEvent::Kind::AdDismissed:
                target.adDismissed(e.adType);
                ++m_sent;
                break;
            default:
                break;
        }
        if (step.endsFrame) break;
    }
    return true;
}

void Hand::cancelAll(ScriptTarget& target) {
    for (const auto& [id, at] : m_down) {
        target.touch(engine::TouchPhase::Cancelled, id, at);
        ++m_sent;
    }
    m_down.clear();
    // Left queued, the rest of a cancelled gesture would still send moves and an up for a finger
    // already lifted.
    m_steps.clear();
}
