#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Base of the eases: runs an inner action over the same duration, reshaping its progress.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    explicit ActionEase(ActionInterval* action);
    // The reshaped progress; 0 maps to 0 and 1 to 1.
    virtual float ease(float t) const = 0;

    ActionInterval* m_inner;  // retained
};

}  // namespace engine
