#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to absolute factors, one for both axes or one per axis.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    float m_endScaleX;
    float m_endScaleY;
    float m_startScaleX = 1.f;
    float m_startScaleY = 1.f;
    // Targets as given, kept apart from the ends so ScaleBy can derive its ends at start.
    float m_scaleX;
    float m_scaleY;
};

}  // namespace engine
