#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen, in design units (already converted by the GL view).
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    // Moves the finger: the old location becomes the previous one.
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

    // Makes a spare touch a new finger down, for the dispatcher's reuse.
    void restart(int id, const Vec2& location) {
        m_id = id;
        m_location = m_previous = m_start = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

// A targeted touch handler. Accepting a touch's beginning claims it: its moves, end and cancellation
// then come here. The other call-ins do nothing by default.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}
};

}  // namespace engine
