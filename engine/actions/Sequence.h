#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its actions one after the other. When a step crosses from one action into the next, the
// finished one gets update(1) and the next starts and receives the rest of the step's time, so
// Sequence(DelayTime 0.5, CallFunc) calls in the frame in which the elapsed time reaches 0.5 s.
// If an ease turns time back into an earlier action, that action restarts from there.
class Sequence : public ActionInterval {
public:
    // Null entries are logged and skipped; with no action left the result is null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void update(float t) override;
    void applyTime(double elapsed) override;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    template <class Range>
    static Sequence* createFrom(const Range& actions);
    explicit Sequence(const ActionVector<FiniteTimeAction*>& parts);
    void setCurrent(size_t index);
    bool startPart(size_t index);
    // Makes the part `elapsed` falls in the current one, finishing or restarting parts on the way;
    // false when a part's callback stopped or restarted the sequence.
    bool enterPartAt(double elapsed, unsigned int run);

    struct Part {
        FiniteTimeAction* action;  // retained
        double start;              // when it starts and ends, from the sequence's start
        double end;
    };
    // One block for actions and times: a step reads both.
    ActionVector<Part> m_parts;
    size_t m_current = kNone;
    // A step at an elapsed time in [m_stayFrom, m_stayBefore) neither turns back into an earlier part
    // nor hands over to the next one.
    double m_stayFrom = std::numeric_limits<double>::infinity();
    double m_stayBefore = -std::numeric_limits<double>::infinity();
    bool m_currentFinished = false;  // the current part has had its final update
};

}  // namespace engine
