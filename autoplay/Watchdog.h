#pragma once

#include <cstdint>
#include <set>
#include <string>

// Notices a game that is stuck: the running scene has not changed for `limitFrames` host frames,
// or the director's frame loop has not moved for `loopLimitFrames` (left stopped by a pause that
// never ended). Counts scene changes and remembers the scenes seen.
class Watchdog {
public:
    Watchdog(int64_t limitFrames, int64_t loopLimitFrames)
        : m_limit(limitFrames), m_loopLimit(loopLimitFrames) {}

    // After each host frame. True once stuck (and from then on).
    bool observe();
    bool isStuck() const { return !m_reason.empty(); }
    // What is stuck, naming the scene; "" while all is well.
    const std::string& reason() const { return m_reason; }
    int sceneChanges() const { return m_changes; }
    const std::set<std::string>& scenesSeen() const { return m_seen; }
    const std::string& currentScene() const { return m_scene; }

private:
    int64_t m_limit;
    int64_t m_loopLimit;
    int64_t m_frame = 0;
    int64_t m_lastChange = 0;
    int64_t m_lastLoopMove = 0;
    uint64_t m_directorFrames = 0;
    const void* m_scenePointer = nullptr;
    std::string m_scene;
    std::set<std::string> m_seen;
    int m_changes = 0;
    std::string m_reason;
};
