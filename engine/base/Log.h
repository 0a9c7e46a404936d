#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// printf-style logging. Lines go to stderr unless a sink is installed (tests capture them this way).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(LogLevel level, const char* tag, const std::string& message);

using LogSink = std::function<void(LogLevel level, const char* tag, const std::string& message)>;
// Replaces the output; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default: Debug, everything passes; Info in Android release builds).
void setLogLevel(LogLevel level);

// The game's assertion-style check: logs "Assert failed: <message>" and carries on.
void logAssert(bool condition, const char* message);

}  // namespace engine
