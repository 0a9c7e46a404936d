#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an absolute angle in degrees the short way round (at most half a turn).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees);

    float m_degrees;
    float m_startRotation = 0.f;
    float m_turn = 0.f;
};

}  // namespace engine
