#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle in degrees (positive clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    // Final, so applyTime can call it directly: one virtual call per frame instead of two.
    void update(float t) final;
    void applyTime(double elapsed) override;

protected:
    RotateBy(float duration, float degrees);

    float m_degrees;
    float m_startRotation = 0.f;
};

}  // namespace engine
