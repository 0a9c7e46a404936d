/*
 * Holds the picture names and timing that Animate plays; Animate reads the duration when it is
 * constructed, so later changes do not alter the length of an existing action.
 */
#include "engine/actions/Animation.h"

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    m_files.push_back(file);
}

void Animation::setDelayPerUnit(float seconds) {
    if (!(seconds >= 0.f)) {
        logWarning("Animation: delay %f taken as 0", static_cast<double>(seconds));
        seconds = 0.f;
    }
    m_delayPerUnit = seconds;
}

// 4 frames at 0.1 s with 2 loops give 0.8 s.
float Animation::getDuration() const {
    return static_cast<float>(m_files.size()) * m_delayPerUnit * static_cast<float>(m_loops);
}

}  // namespace engine
