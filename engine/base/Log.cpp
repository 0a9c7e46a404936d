/*
 * Formats printf-style messages and writes them to an installed sink or, without one, to the
 * platform's log or stderr. The variadic functions go through emit, which formats, to logLine,
 * which filters by level and writes under the mutex. Sink, mutex and threshold are function-local
 * statics, so logging works from the first call, even during static initialisation.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

// Picture loading logs from a worker thread; recursive, since a sink may log itself.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// Debug traces are for development: a release build on a phone starts at info, as the platform's
// own logging does, so a player's log holds what went wrong rather than every call.
#if defined(__ANDROID__) && defined(NDEBUG)
constexpr LogLevel kDefaultThreshold = LogLevel::Info;
#else
constexpr LogLevel kDefaultThreshold = LogLevel::Debug;
#endif

LogLevel& threshold() {
    static LogLevel level = kDefaultThreshold;
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void emit(LogLevel level, const char* format, va_list args) {
    // Tested before formatting, so a suppressed message costs little; logLine tests again because
    // it can be called directly.
    if (level < threshold()) return;
    char small[512];
    va_list copy;
    // The first vsnprintf uses up its list, and args is still needed if the text does not fit.
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return;
    if (static_cast<size_t>(needed) < sizeof small) {
        logLine(level, "", std::string(small, static_cast<size_t>(needed)));
        return;
    }
    // Texts of 512 characters or more take this second pass; one of 600 needs 601 bytes with the
    // terminator.
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    logLine(level, "", std::string(big.data(), static_cast<size_t>(needed)));
}

}  // namespace

void logLine(LogLevel level, const char* tag, const std::string& message) {
    if (level < threshold()) return;
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    if (sink()) {
        // Runs with the mutex held, so a sink must not wait for another thread that logs.
        sink()(level, tag, message);
        return;
    }
#ifdef __ANDROID__
    // Indexed by the level's number, so the order must follow LogLevel.
    static constexpr int kPriority[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN,
                                        ANDROID_LOG_ERROR};
    __android_log_write(kPriority[static_cast<int>(level)], tag && *tag ? tag : "velvetfinch",
                        message.c_str());
    return;
#endif
    if (tag && *tag)
        std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag, message.c_str());
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

// A macro because va_start must stand in the variadic function itself; it relies on the parameter
// being called format.
#define ENGINE_LOG_BODY(level) \
    va_list args;              \
    va_start(args, format);    \
    emit(level, format, args); \
    va_end(args)

void log(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Info);
}
void logDebug(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Debug);
}
void logWarning(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Warning);
}
void logError(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Error);
}

#undef ENGINE_LOG_BODY

// Returns the old sink so that a caller can put it back; an empty one restores the default output.
LogSink setLogSink(LogSink newSink) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

void setLogLevel(LogLevel level) {
    threshold() = level;
}

// Only logs, at info level, and execution goes on after a failed condition.
void logAssert(bool condition, const char* message) {
    if (!condition) log("Assert failed: %s", message ? message : "");
}

}  // namespace engine
