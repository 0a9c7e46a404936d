#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace vftest {

// Collects the engine's log lines while alive and puts the previous sink back afterwards.
class LogCapture {
public:
    LogCapture() {
        m_previous = engine::setLogSink(
            [this](engine::LogLevel, const char*, const std::string& line) { m_lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    bool contains(const std::string& part) const { return count(part) > 0; }
    // Lines holding `part`.
    size_t count(const std::string& part) const {
        return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // Lines holding `first` and, after it, `second`.
    size_t countWith(const std::string& first, const std::string& second) const {
        return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& l) {
            const size_t at = l.find(first);
            return at != std::string::npos && l.find(second, at) != std::string::npos;
        }));
    }
    // Exactly one line was logged and it holds every part.
    bool singleLineWith(std::initializer_list<std::string> parts) const {
        if (m_lines.size() != 1) return false;
        for (const auto& part : parts)
            if (m_lines[0].find(part) == std::string::npos) return false;
        return true;
    }
    // Every line, each ending in a newline: for failure messages.
    std::string all() const {
        std::string text;
        for (const std::string& line : m_lines)
            text += line + "\n";
        return text;
    }

private:
    engine::LogSink m_previous;
    std::vector<std::string> m_lines;
};

}  // namespace vftest
