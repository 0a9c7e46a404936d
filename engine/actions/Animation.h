#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A frame animation described by picture files: each frame shows for the delay per unit, the whole
// sequence plays `loops` times. Played on a sprite by Animate.
class Animation : public Ref {
public:
    static Animation* create();

    void addSpriteFrameWithFileName(const std::string& file);
    const std::vector<std::string>& getFrameFileNames() const { return m_files; }

    // Seconds per frame; a negative or NaN delay is logged and taken as 0.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // Whether Animate puts back the frame that was shown before it ran, once it stops.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    unsigned int getLoops() const { return m_loops; }

    // frames x delay x loops.
    float getDuration() const;

private:
    Animation() = default;

    std::vector<std::string> m_files;
    float m_delayPerUnit = 0.f;
    bool m_restoreOriginalFrame = false;
    unsigned int m_loops = 1;
};

}  // namespace engine
