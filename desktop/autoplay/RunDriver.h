#pragma once

#include <cstdio>
#include <memory>

#include "desktop/autoplay/Watchdog.h"

class Autoplayer;
class Monkey;
class ScriptTarget;
struct Options;

// What --autoplay and --monkey add to a host's frame loop: the player or the monkey before each
// frame, the stuck-state watchdog after it, and the run's last line.
class RunDriver {
public:
    static constexpr int kStuckStatus = 3;
    static constexpr int kUnfinishedStatus = 4;

    explicit RunDriver(const Options& options);
    ~RunDriver();
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    bool isActive() const { return m_autoplayer || m_monkey; }
    void beforeFrame(ScriptTarget& target);
    void afterFrame();
    // The autoplayer is done, or the game is stuck: the host ends the run.
    bool shouldStop() const;
    // Prints the last line to `out`; the exit status of the run (0 when all went well).
    int finish(std::FILE* out) const;

private:
    std::unique_ptr<Autoplayer> m_autoplayer;
    std::unique_ptr<Monkey> m_monkey;
    Watchdog m_watchdog;
};
