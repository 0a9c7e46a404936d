#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its actions side by side; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
public:
    // Null entries are logged and skipped; with no action left the result is null.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;
    void applyTime(double elapsed) override;

private:
    template <class Range>
    static Spawn* createFrom(const Range& actions);
    explicit Spawn(ActionVector<FiniteTimeAction*> parts);

    ActionVector<FiniteTimeAction*> m_parts;  // retained
    ActionVector<char> m_finished;            // per part: has had its final update
};

}  // namespace engine
