#pragma once

#include <cstdint>

#include "engine/nodes/Layer.h"
#include "engine/nodes/TrackedTouch.h"

namespace engine {

class ScrollView;

// Told whenever a scroll view's content moves (drag, deceleration, bounce or a new offset).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
};

// A clipped window (the view, placed by its lower-left corner) onto a larger container node that a
// finger drags along the scroll axes. The container's position is the content offset. Its legitimate
// range runs from minContainerOffset() to maxContainerOffset(); a bounceable view lets a drag go past
// it up to the over-scroll limits (by default half the view size beyond each end, recomputed by
// updateInset() when the content size or container changes, not when the view is resized) and springs
// back after release. A release while the finger is still moving carries on with decaying speed.
// It registers at kDefaultTouchPriority without swallowing and claims a touch only when it begins
// inside the view; one finger at a time. getContentSize() is the view's size; setContentSize() sizes
// the container.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    static constexpr int kDefaultTouchPriority = -128;
    static constexpr float kAnimationDuration = 0.15f;  // animated offsets and the bounce back
    static constexpr float kOverScrollFraction = 0.5f;  // of the view size, beyond each end
    // A release more than this many frames after the finger last moved carries no speed.
    static constexpr uint64_t kFlingFrames = 3;

    // Without a container the view makes an empty node. Null (logged) for a negative or non-finite size.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);
    const char* getClassName() const override { return "ScrollView"; }

    // A negative or non-finite size is logged and ignored.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_contentSize; }
    Node* getContainer() const { return m_container; }
    // Replaces the container (placed at offset zero); null is logged and ignored.
    void setContainer(Node* container);
    // Sizes the container, then updateInset().
    void setContentSize(const Size& size) override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // Stops any motion first. A view that does not bounce keeps the offset within the legitimate range.
    // Animated: moves there over kAnimationDuration, fast at first. Non-finite offsets are logged.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const { return m_container->getPosition(); }
    // Content shorter than the view hugs its top edge; narrower content hugs its left edge.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    const Vec2& getMinInset() const { return m_minInset; }
    const Vec2& getMaxInset() const { return m_maxInset; }

    // A finger the view claimed is down.
    bool isDragging() const { return m_dragging; }
    // The current (or last) touch has moved the content; cleared when the next touch is claimed.
    bool isTouchMoved() const { return m_touchMoved; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void unregisterWithTouchDispatcher() override;

    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    void onExit() override;
    void cleanup() override;

protected:
    ScrollView() = default;

    // Sets the over-scroll limits m_minInset and m_maxInset from the offsets and the view size.
    virtual void updateInset();
    // Forgets the tracked touch and clears the dragging and touch-moved flags.
    void clearTouchState();

    Vec2 m_minInset;  // how far a drag may push the offset down and left
    Vec2 m_maxInset;  // and up and right
    bool m_dragging = false;
    bool m_touchMoved = false;
    detail::TrackedTouch m_touch;

private:
    enum class Motion { None, Decelerating, Animating };

    bool scrollsX() const { return m_direction != Direction::Vertical; }
    bool scrollsY() const { return m_direction != Direction::Horizontal; }
    Vec2 clampOnAxes(const Vec2& offset, const Vec2& low, const Vec2& high) const;
    Vec2 clampToRange(const Vec2& offset) const;
    Vec2 clampToDragRange(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void endDrag(bool mayFling);
    void startMotion(Motion motion);
    void stopMotion();
    void animateTo(const Vec2& offset);
    void bounceBack();
    void stepDeceleration(float dt);
    void stepAnimation(float dt);

    Node* m_container = nullptr;  // a retained child
    ScrollViewDelegate* m_delegate = nullptr;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;

    Motion m_motion = Motion::None;
    Vec2 m_velocity;  // units per second while decelerating
    Vec2 m_animationFrom;
    Vec2 m_animationTo;
    float m_animationElapsed = 0.f;
    Vec2 m_frameDistance;  // what the finger moved in the last frame it moved in
    uint64_t m_lastMoveFrame = 0;
};

}  // namespace engine
