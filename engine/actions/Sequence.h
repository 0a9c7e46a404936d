#pragma once

#include <cstddef>
#include <initializer_list>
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
    void update(float t) override;
    void applyTime(double elapsed) override;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    template <class Range>
    static Sequence* createFrom(const Range& actions);
    explicit Sequence(const std::vector<FiniteTimeAction*>& parts);
    double startOf(size_t index) const { return index == 0 ? 0.0 : m_parts[index - 1].end; }
    bool startPart(size_t index);

    struct Part {
        FiniteTimeAction* action;  // retained
        double end;                // when it ends, from the sequence's start
    };
    // One block for actions and ends: a step reads both.
    std::vector<Part> m_parts;
    size_t m_current = kNone;
    bool m_currentFinished = false;  // the current part has had its final update
};

}  // namespace engine
