#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Blinks the target `times` times: each blink is hidden for its first half and shown for its second.
// When it ends or is stopped, the target gets back the visibility it had at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);

    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink(float duration, int times);

    int m_times;
    bool m_originalVisible = true;
};

}  // namespace engine
