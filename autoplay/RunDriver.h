#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/Pace.h"
#include "autoplay/Watchdog.h"

class Autoplayer;
class Monkey;
class ScriptTarget;

// What --autoplay and --monkey add to a host's frame loop: the player or the monkey before each
// frame, the stuck-state watchdog after it, and the run's last line.
class RunDriver {
public:
    static constexpr int kStuckStatus = 3;
    static constexpr int kUnfinishedStatus = 4;

    // What the host asks for.
    struct Settings {
        bool autoplay = false;
        std::optional<long> monkeySeed;
        double stuckSeconds = 180.0;
        Pace pace;
        // Where the finish page's photo lands.
        std::string photoFolder;
    };

    explicit RunDriver(const Settings& settings);
    ~RunDriver();
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    bool isActive() const { return m_autoplayer || m_monkey; }
    void beforeFrame(ScriptTarget& target);
    void afterFrame();
    // The autoplayer is done or failed, or the game is stuck: the host ends the run.
    bool shouldStop() const;
    // Prints the last line to `out`; the exit status of the run (0 when all went well, kStuckStatus
    // when stuck or a needed control was out of reach, kUnfinishedStatus when the run ended first).
    int finish(std::FILE* out) const;
    // A run's exit status from the host's own (a capture not written, ...) and finish()'s: a stuck run
    // is stuck, whatever it left undone; otherwise the host's failure comes first.
    static int overallStatus(int hostStatus, int driverStatus);

private:
    std::unique_ptr<Autoplayer> m_autoplayer;
    std::unique_ptr<Monkey> m_monkey;
    Watchdog m_watchdog;
};
