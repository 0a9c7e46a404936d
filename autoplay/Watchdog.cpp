/*
 * Counts its own calls as host frames and measures two silences against their limits: since the
 * scene changed and since the director's frame total moved. The first reason written is final, as
 * later calls return early.
 */
#include "autoplay/Watchdog.h"

#include "autoplay/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

bool Watchdog::observe() {
    if (isStuck()) return true;
    ++m_frame;
    engine::Director* director = engine::Director::getInstance();
    const void* pointer = director->getRunningScene();
    const std::string name = SceneReader::runningName();
    if (pointer != m_scenePointer || name != m_scene) {
        // The first scene named is no change, as m_scene is still empty.
        if (!m_scene.empty()) ++m_changes;
        m_scenePointer = pointer;
        m_scene = name;
        m_seen.insert(name);
        m_lastChange = m_frame;
        engine::log("watchdog: %s at %.2f s", name.c_str(), static_cast<double>(m_frame) / 60.0);
    }
    if (director->getTotalFrames() != m_directorFrames) {
        m_directorFrames = director->getTotalFrames();
        m_lastLoopMove = m_frame;
    }
    // Tested first, so a halted loop is named as the cause even when both limits are passed.
    if (m_frame - m_lastLoopMove > m_loopLimit) {
        m_reason = "the frame loop has not run for " + std::to_string(m_loopLimit / 60) + " s in " + m_scene;
    } else if (m_frame - m_lastChange > m_limit) {
        m_reason = "no scene change for " + std::to_string(m_limit / 60) + " s in " + m_scene;
    }
    if (isStuck()) engine::logError("watchdog: stuck: %s", m_reason.c_str());
    return isStuck();
}
