/*
 * Turns gestures into a queue of steps and plays the queue into a script target. The gesture calls
 * only append, so several made in a row play one after another. playFrame takes steps off the
 * front up to one that ends the frame, and keeps a list of fingers that are down with their last
 * places, which cancelAll needs.
 */
#include "desktop/autoplay/Hand.h"

#include <algorithm>

#include "desktop/host/ScriptTarget.h"

void Hand::push(ScriptEvent::Kind kind, int id, const engine::Vec2& at, bool endsFrame) {
    Step step;
    step.event.kind = kind;
    step.event.id = id;
    step.event.to = at;
    step.endsFrame = endsFrame;
    m_steps.push_back(step);
}

// With holdFrames 3 the steps are down, two pauses, up, so the release comes three frames after
// the press. Zero or less still releases on the next frame, never the same one.
void Hand::tap(const engine::Vec2& at, int id, int holdFrames) {
    push(ScriptEvent::Kind::Down, id, at, true);
    wait(std::max(holdFrames - 1, 0));
    push(ScriptEvent::Kind::Up, id, at, true);
}

// Two points at 6 frames a leg give a down, moves at 1/6 to 6/6 of the way, and an up: 8 frames. A
// single point becomes a plain press and release; no points queue nothing.
void Hand::drag(const std::vector<engine::Vec2>& points, int framesPerLeg, int id) {
    if (points.empty()) return;
    push(ScriptEvent::Kind::Down, id, points.front(), true);
    const int legFrames = std::max(framesPerLeg, 1);
    for (size_t i = 1; i < points.size(); ++i) {
        for (int f = 1; f <= legFrames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(legFrames);
            push(ScriptEvent::Kind::Move, id, points[i - 1] + (points[i] - points[i - 1]) * t, true);
        }
    }
    push(ScriptEvent::Kind::Up, id, points.back(), true);
}

// A pause is a Move with id -1, which playFrame consumes without telling the target. Zero or a
// negative count queues nothing.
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

// The result tells whether steps were waiting at the start, so a frame spent on a pause also
// returns true.
bool Hand::playFrame(ScriptTarget& target) {
    if (m_steps.empty()) return false;
    while (!m_steps.empty()) {
        // Copied, not referenced, because pop_front destroys the queued step.
        const Step step = m_steps.front();
        m_steps.pop_front();
        const ScriptEvent& e = step.event;
        // Looked up before the switch; the Down case may reallocate m_down and so must not use
        // this iterator afterwards.
        auto downAt =
            std::find_if(m_down.begin(), m_down.end(), [&](const auto& d) { return d.first == e.id; });
        switch (e.kind) {
            case ScriptEvent::Kind::Down:
                target.touch(engine::TouchPhase::Began, e.id, e.to);
                m_down.emplace_back(e.id, e.to);
                ++m_sent;
                break;
            case ScriptEvent::Kind::Move:
                // id -1 is a pause.
                if (e.id < 0) break;
                target.touch(engine::TouchPhase::Moved, e.id, e.to);
                // Keeps the finger's latest place, so that a cancel is reported there and not
                // where it first touched.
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
            // Other kinds are dropped and not counted in m_sent, yet still use up their frame.
            default:
                break;
        }
        // Each step queued by this class ends its frame, so one call delivers one step.
        if (step.endsFrame) break;
    }
    return true;
}

// Ends held touches as Cancelled, not Ended, and drops the pending steps, including the ups those
// fingers were waiting for.
void Hand::cancelAll(ScriptTarget& target) {
    for (const auto& [id, at] : m_down) {
        target.touch(engine::TouchPhase::Cancelled, id, at);
        ++m_sent;
    }
    m_down.clear();
    m_steps.clear();
}
