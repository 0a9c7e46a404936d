#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

namespace detail {
struct SchedulerUpdate;
struct SchedulerTimer;
}  // namespace detail

// Runs per-frame updates and keyed timers for targets (usually nodes). Each frame the per-frame updates
// run in the order they were scheduled, then the timers in the order they were scheduled. Anything
// scheduled during a frame starts in the next one; anything unscheduled during a frame (even from inside
// its own call) is not called again. A target is paused as a whole: its updates and timers stay but do
// not advance. A target that dies must call removeTarget (nodes do it in their destructor).
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned int kRepeatForever = 0xffffffffu - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One call per frame with the frame's step. Scheduling an update for a target that has one keeps
    // the existing one.
    void scheduleUpdate(void* target, Callback callback, bool paused);
    template <class T>
    void scheduleUpdate(T* target, bool paused) {
        scheduleUpdate(
            static_cast<void*>(target), [target](float dt) { target->update(dt); }, paused);
    }
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // A keyed timer. interval 0 = every frame. repeat n = n + 1 calls, then the timer removes itself
    // (kRepeatForever: no end). delay > 0 makes the first call come after `delay` instead of after one
    // interval. Time accumulates; each time it reaches the interval the timer fires and the interval is
    // subtracted, so a step longer than the interval fires once per interval it covers. `dt` passed to
    // the callback is the time the call stands for: the delay, the interval, or the frame step for
    // every-frame timers. Scheduling a key the target already uses replaces that timer (it starts over).
    // `paused` pauses the whole target; a paused target stays paused.
    // Keys are views, so looking one up never builds a string.
    void schedule(Callback callback, void* target, std::string_view key, float interval, unsigned int repeat,
                  float delay, bool paused);
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;

    // Removes the target's update and timers; a paused target stays paused.
    void unscheduleAllForTarget(const void* target);
    // Forgets the target altogether (update, timers, pause state); for targets that die.
    void removeTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    // Pauses the updates and timers the target has now; a target with none gets no pause record, unlike
    // pauseTarget (a node leaving the stage schedules later ones paused itself).
    void pauseTargetIfKnown(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

private:
    // Whether the target has any update or timer.
    bool setPausedFlags(const void* target, bool paused);
    void purgeRemoved();
    void fire(detail::SchedulerTimer& timer, float dt);
    void tick(detail::SchedulerTimer& timer, float dt);

    std::vector<detail::SchedulerUpdate*> m_updates;
    std::vector<detail::SchedulerTimer*> m_timers;
    std::unordered_set<const void*> m_pausedTargets;
    bool m_updating = false;
    bool m_hasRemoved = false;
};

}  // namespace engine
