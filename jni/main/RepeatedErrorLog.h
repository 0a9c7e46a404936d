#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

// Host contract errors (a call off the render thread, a bad size) as log lines that a misbehaving host
// cannot flood: each kind of error is logged the first time, then at most once a second, with how
// many of its like were left out since its last line. Safe from any thread.
class RepeatedErrorLog {
public:
    // Logs "entryPoint: <format's text>" under the bridge's tag, or counts it when the same entry point
    // logged the same format less than a second ago. The format is the kind; its values may differ.
    void error(const char* entryPoint, const char* format, ...) __attribute__((format(printf, 3, 4)));

private:
    struct Kind {
        std::chrono::steady_clock::time_point lastLine;
        unsigned long long leftOut = 0;
    };
    std::mutex m_mutex;
    std::map<std::string, Kind> m_kinds;
};
