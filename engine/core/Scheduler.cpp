/*
 * Drives per-frame callbacks and keyed timers from a single update call. Entries are heap objects
 * owned by the scheduler and held by pointer in two vectors, and the set of paused targets is the
 * record from which new entries take their pause state. Removal sets a flag first; purgeRemoved
 * frees flagged entries at once when no update is running, otherwise at the end of that update. In
 * each frame tick advances a timer's clock and fire does the counting and the call.
 */
#include "engine/core/Scheduler.h"

#include "engine/base/Log.h"

namespace engine {
namespace detail {

struct SchedulerUpdate {
    void* target = nullptr;
    Scheduler::Callback callback;
    bool paused = false;
    bool removed = false;
};

// elapsed counts first towards the delay and then towards the interval, while waitingForDelay
// tells tick which of the two applies.
struct SchedulerTimer {
    void* target = nullptr;
    std::string key;
    Scheduler::Callback callback;
    double elapsed = 0.0;  // double: summing float steps for minutes must not drift past a frame
    float interval = 0.f;
    float delay = 0.f;
    unsigned int repeat = 0;
    unsigned int calls = 0;
    bool waitingForDelay = false;
    bool paused = false;
    bool removed = false;
};

}  // namespace detail

namespace {

// Absorbs float rounding so that, at 1/60 s per frame, a 1 s timer fires on frame 60 and not 61.
constexpr double kTolerance = 1e-6;

// Flagged entries are skipped, so a target whose update was removed during this frame can schedule
// a new one straight away.
template <class Entry>
Entry* findLive(const std::vector<Entry*>& entries, const void* target) {
    for (Entry* e : entries)
        if (!e->removed && e->target == target) return e;
    return nullptr;
}

detail::SchedulerTimer* findTimer(const std::vector<detail::SchedulerTimer*>& timers, std::string_view key,
                                  const void* target) {
    for (detail::SchedulerTimer* t : timers)
        if (!t->removed && t->target == target && t->key == key) return t;
    return nullptr;
}

}  // namespace

Scheduler::Scheduler() {
    m_updates.reserve(64);
    m_timers.reserve(128);
}

// Frees the entries only; targets are plain pointers that the scheduler doesn't own.
Scheduler::~Scheduler() {
    for (auto* u : m_updates)
        delete u;
    for (auto* t : m_timers)
        delete t;
}

void Scheduler::scheduleUpdate(void* target, Callback callback, bool paused) {
    if (!target || !callback) {
        logError("Scheduler::scheduleUpdate: null target or callback");
        return;
    }
    // Pausing comes before the check for an existing update, so a repeated call with paused set
    // still pauses the target, although its new callback is dropped.
    if (paused) pauseTarget(target);
    if (findLive(m_updates, target)) return;
    auto* entry = new detail::SchedulerUpdate;
    entry->target = target;
    entry->callback = std::move(callback);
    // Read from the set and not from the argument, so a target paused earlier stays paused even
    // when false is passed.
    entry->paused = isTargetPaused(target);
    m_updates.push_back(entry);
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (auto* entry = findLive(m_updates, target)) {
        entry->removed = true;
        m_hasRemoved = true;
        // During an update the entry may be the one whose callback is running, so update frees it
        // after its loops.
        if (!m_updating) purgeRemoved();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return findLive(m_updates, target) != nullptr;
}

void Scheduler::schedule(Callback callback, void* target, std::string_view key, float interval,
                         unsigned int repeat, float delay, bool paused) {
    if (!target || !callback) {
        logError("Scheduler::schedule: null target or callback for \"%.*s\"", static_cast<int>(key.size()),
                 key.data());
        return;
    }
    if (auto* old = findTimer(m_timers, key, target)) {
        // Not reused in place: the old callback may be the one running right now.
        old->removed = true;
        m_hasRemoved = true;
    }
    if (paused) pauseTarget(target);
    auto* timer = new detail::SchedulerTimer;
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval > 0.f ? interval : 0.f;  // negative or NaN intervals mean every frame
    timer->delay = delay > 0.f ? delay : 0.f;
    timer->repeat = repeat;
    timer->waitingForDelay = timer->delay > 0.f;
    timer->paused = isTargetPaused(target);
    m_timers.push_back(timer);
    // Outside an update the replaced timer is freed here; inside one, the old and new entries
    // coexist until the purge, and findTimer sees only the new one.
    if (!m_updating && m_hasRemoved) purgeRemoved();
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    if (auto* timer = findTimer(m_timers, key, target)) {
        timer->removed = true;
        m_hasRemoved = true;
        if (!m_updating) purgeRemoved();
    }
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    return findTimer(m_timers, key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* u : m_updates)
        if (u->target == target && !u->removed) u->removed = m_hasRemoved = true;
    for (auto* t : m_timers)
        if (t->target == target && !t->removed) t->removed = m_hasRemoved = true;
    if (!m_updating && m_hasRemoved) purgeRemoved();
}

void Scheduler::removeTarget(const void* target) {
    unscheduleAllForTarget(target);
    // Dropping the pause record matters because targets are known by address alone: a later object
    // at the same address would otherwise start paused.
    m_pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto* u : m_updates)
        u->removed = true;
    for (auto* t : m_timers)
        t->removed = true;
    m_hasRemoved = true;
    m_pausedTargets.clear();
    if (!m_updating) purgeRemoved();
}

void Scheduler::pauseTarget(const void* target) {
    if (!target) return;
    // Recorded even when the target has no entries yet, so whatever it schedules later starts
    // paused.
    m_pausedTargets.insert(target);
    setPausedFlags(target, true);
}

void Scheduler::pauseTargetIfKnown(const void* target) {
    if (!target || isTargetPaused(target)) return;
    if (setPausedFlags(target, true)) m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    // With no pause record there is nothing to undo, since entries are paused only along with
    // their target.
    if (m_pausedTargets.erase(target) == 0) return;
    setPausedFlags(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return m_pausedTargets.count(target) != 0;
}

bool Scheduler::setPausedFlags(const void* target, bool paused) {
    bool found = false;
    for (auto* u : m_updates) {
        if (u->target != target) continue;
        u->paused = paused;
        // Flagged entries get the pause state too but don't count as found, so pauseTargetIfKnown
        // makes no record for a target with only removed entries.
        found = found || !u->removed;
    }
    for (auto* t : m_timers) {
        if (t->target != target) continue;
        t->paused = paused;
        found = found || !t->removed;
    }
    return found;
}

void Scheduler::update(float dt) {
    if (m_updating) {
        logError("Scheduler::update: called from inside a scheduled call; ignored");
        return;
    }
    m_updating = true;
    // Sizes are taken up front so entries added during this frame wait for the next one; entries are
    // only flagged on removal, so indices stay valid until the purge below.
    const size_t updateCount = m_updates.size();
    const size_t timerCount = m_timers.size();
    for (size_t i = 0; i < updateCount; ++i) {
        detail::SchedulerUpdate* u = m_updates[i];
        // Both flags are read just before the call, so a callback can remove or pause an entry
        // that comes later in the same frame.
        if (!u->removed && !u->paused) u->callback(dt);
    }
    for (size_t i = 0; i < timerCount; ++i) {
        detail::SchedulerTimer* t = m_timers[i];
        if (!t->removed && !t->paused) tick(*t, dt);
    }
    m_updating = false;
    if (m_hasRemoved) purgeRemoved();
}

void Scheduler::tick(detail::SchedulerTimer& timer, float dt) {
    timer.elapsed += dt;
    if (timer.waitingForDelay) {
        if (timer.elapsed + kTolerance < timer.delay) return;
        // Time beyond the delay carries over to the first interval. With a delay of 0.5, an
        // interval of 1 and a step of 0.6, the callback gets 0.5 and 0.1 stays in elapsed.
        timer.elapsed -= timer.delay;
        timer.waitingForDelay = false;
        fire(timer, timer.delay);
        // An every-frame timer makes just its delayed call in this frame; from the next one it
        // takes the branch below with the plain frame step.
        if (timer.interval <= 0.f) {
            timer.elapsed = 0.0;
            return;
        }
    } else if (timer.interval <= 0.f) {
        timer.elapsed = 0.0;
        fire(timer, dt);
        return;
    }
    // An interval of 0.1 and a step of 0.35 fire three times and leave about 0.05. The flags are
    // tested on each pass because the callback may unschedule or pause its own timer. The interval
    // is above zero here, which lets the loop end.
    while (!timer.removed && !timer.paused && timer.elapsed + kTolerance >= timer.interval) {
        timer.elapsed -= timer.interval;
        fire(timer, timer.interval);
    }
}

void Scheduler::fire(detail::SchedulerTimer& timer, float dt) {
    if (timer.removed) return;
    // With repeat 2, the third call makes calls 3, which exceeds 2, so the timer is flagged and
    // that call is its last.
    ++timer.calls;
    // Counted before the call so a repeat-limited timer is already gone if the callback asks.
    if (timer.repeat != kRepeatForever && timer.calls > timer.repeat) {
        timer.removed = true;
        m_hasRemoved = true;
    }
    // The callback may schedule more timers: growing m_timers moves only pointers, and this entry
    // isn't freed before the update ends.
    timer.callback(dt);
}

void Scheduler::purgeRemoved() {
    // Compacts in place; std::stable_partition would allocate a buffer.
    auto purge = [](auto& entries) {
        // kept never passes i, so each survivor moves to a slot already read and the order of
        // calls is preserved.
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->removed)
                delete entries[i];
            else
                entries[kept++] = entries[i];
        }
        entries.resize(kept);
    };
    purge(m_updates);
    purge(m_timers);
    m_hasRemoved = false;
}

}  // namespace engine
