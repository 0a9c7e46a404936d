#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace engine {

// Puts the node at a position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

private:
    explicit Place(const Vec2& position) : m_position(position) {}

    Vec2 m_position;
};

}  // namespace engine
