#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// How the design area is fitted onto the frame.
enum class ResolutionPolicy {
    // One uniform scale that covers the whole frame; what overflows is cut evenly on both sides.
    NoBorder,
};

// How a scene laid out for some design size lands on the frame.
struct ViewFit {
    // Pixels per design unit, the same on both axes.
    float scale = 1.f;
    // The area in design units that maps onto the whole frame.
    Rect drawnArea;
    // The part of the scene's design area on screen.
    Rect visibleArea;
    // The scene is shown whole inside black bars (its layout is not the view's).
    bool letterboxed = false;
};

// Frame pixels at each edge that a camera cutout, rounded corners or system bars may hide.
struct EdgeInsets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
};

// The window or surface: its size in pixels and the design resolution drawn onto it.
class GLView {
public:
    GLView();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    // The frame changed under scenes laid out for the old one: until the design resolution is set again,
    // or the frame is back to the shape it had then, every scene is fitted whole (letterboxed).
    void resizeFrame(float width, float height);

    // The narrowest shape (width over height) the view shows; a frame narrower than that shows the design
    // at this shape across its full width, centred between bars. 0, the default, follows any frame.
    void setNarrowestShape(float widthOverHeight);
    // The part of the frame the design is fitted into: the whole frame, or its middle at the narrowest
    // shape.
    Size getShownFrameSize() const;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // The part of the design area the frame shows (inside the bars, if any), and its lower-left corner
    // in design units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the whole design area lands, in pixels from the frame's lower-left corner (may be negative).
    const Rect& getViewportRect() const { return m_viewport; }

    // Screen pixels (origin top-left, y down, as hosts deliver them) to design units.
    Vec2 convertScreenToDesign(float pixelX, float pixelY) const;

    // The frame's unsafe edges in pixels; kept across resizes until the host reports new ones.
    void setSafeAreaInsets(const EdgeInsets& insets) { m_safeInsets = insets; }
    const EdgeInsets& getSafeAreaInsets() const { return m_safeInsets; }
    // The visible area less what the unsafe edges of the frame cover, in design units: where controls and
    // status belong. The whole visible area when the insets leave none of it.
    Rect getSafeArea() const;

    // A scene laid out for the design resolution fills the frame by the policy (inside the bars of a frame
    // narrower than the narrowest shape). One laid out for another size, or any scene while the design
    // resolution has not followed a resizeFrame to a new shape, is fitted whole and centred, with bars.
    ViewFit fitFor(const Size& sceneDesignSize) const;
    // Screen pixels to the design units of a scene shown with `fit`.
    Vec2 convertScreenToDesign(float pixelX, float pixelY, const ViewFit& fit) const;

private:
    void updateScale();
    Size shownFrameOf(const Size& frame) const;
    bool sameShownShape(const Size& a, const Size& b) const;

    Size m_frameSize;
    Size m_designSize;
    // The frame the design resolution was last set for.
    Size m_layoutFrame;
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    float m_narrowestShape = 0.f;
    bool m_designStale = false;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    Rect m_viewport;
    EdgeInsets m_safeInsets;
};

}  // namespace engine
