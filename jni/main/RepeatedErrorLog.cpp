/*
 * Logs misuse of an entry point at most once per quiet time for each kind of error, counting the
 * repeats in between under a mutex so that any thread may report.
 */
#include "RepeatedErrorLog.h"

#include <cstdarg>
#include <cstdio>

#include "ad/JniSupport.h"

namespace {
constexpr std::chrono::seconds kQuietTime{1};
}

void RepeatedErrorLog::error(const char* entryPoint, const char* format, ...) {
    const auto now = std::chrono::steady_clock::now();
    unsigned long long leftOut = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The key holds the format, not the finished text, so the same error with different
        // numbers counts as one kind.
        auto [kind, first] = m_kinds.try_emplace(std::string(entryPoint) + '\n' + format);
        if (!first && now - kind->second.lastLine < kQuietTime) {
            ++kind->second.leftOut;
            return;
        }
        leftOut = kind->second.leftOut;
        // Repeats do not move lastLine: with errors at 0, 0.4, 0.9 and 1.2 s, the last one is
        // logged with "2 more".
        kind->second = Kind{now, 0};
    }
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (leftOut > 0)
        vfjni::logf(engine::LogLevel::Error, vfjni::kBridgeTag,
                    "%s: %s (%llu more like it since the last such line)", entryPoint, text, leftOut);
    else
        vfjni::logf(engine::LogLevel::Error, vfjni::kBridgeTag, "%s: %s", entryPoint, text);
}
