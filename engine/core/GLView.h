#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// How the design area is fitted onto the frame.
enum class ResolutionPolicy {
    // One uniform scale that covers the whole frame; what overflows is cut evenly on both sides.
    NoBorder,
};

// The window or surface: its size in pixels and the design resolution drawn onto it.
class GLView {
public:
    GLView();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // The part of the design area the frame shows, and its lower-left corner in design units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the whole design area lands, in pixels from the frame's lower-left corner (may be negative).
    const Rect& getViewportRect() const { return m_viewport; }

    // Screen pixels (origin top-left, y down, as hosts deliver them) to design units.
    Vec2 convertScreenToDesign(float pixelX, float pixelY) const;

private:
    void updateScale();

    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    Rect m_viewport;
};

}  // namespace engine
