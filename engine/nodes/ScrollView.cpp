/*
 * Scrolls a container node behind a clipped window by changing the container's position, which
 * serves as the content offset. One tracked touch drags it; on release, endDrag either starts a
 * deceleration or calls bounceBack, which animates into the legitimate range. update advances
 * whichever motion m_motion names and unschedules itself when there is none. The view's own size
 * and the content size are separate: setContentSize here resizes the container. The delegate is
 * told of moves as they happen and may call back, so the step methods check m_motion again
 * afterwards.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Factors for one frame, raised to the number of frames elapsed: after two frames the speed is
// 0.95 * 0.95 = 0.9025 of what it was.
constexpr float kDecelerationPerFrame = 0.95f;
// Past the legitimate range the content is pulled back much harder, so a flick overshoots only a little.
constexpr float kOverScrollDecelerationPerFrame = 0.6f;
constexpr float kStopSpeed = 30.f;  // units per second: half a unit per frame

// Refuses NaN, infinite and negative sizes; zero is allowed.
bool isValidSize(const Size& size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0.f && size.height >= 0.f;
}

uint64_t currentFrame() {
    return Director::getInstance()->getTotalFrames();
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::~ScrollView() {
    safeRelease(m_container);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!isValidSize(viewSize)) {
        logError("ScrollView: invalid view size %gx%g", static_cast<double>(viewSize.width),
                 static_cast<double>(viewSize.height));
        return false;
    }
    if (container && container->getParent()) {
        logError("ScrollView: container %s x%p already has a parent", container->getClassName(),
                 static_cast<void*>(container));
        return false;
    }
    if (!Layer::init()) return false;
    // Calls Node's version explicitly, since this class's setContentSize sizes the container.
    Node::setContentSize(viewSize);
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setContainer(container ? container : Node::create());
    // setContainer refuses null, so a default container that could not be created makes init fail
    // here.
    return m_container != nullptr;
}

void ScrollView::setViewSize(const Size& size) {
    if (!isValidSize(size)) {
        logError("ScrollView::setViewSize: invalid size %gx%g", static_cast<double>(size.width),
                 static_cast<double>(size.height));
        return;
    }
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container) {
        logError("ScrollView::setContainer: container is null");
        return;
    }
    // Setting the present container again keeps its offset and any motion.
    if (container == m_container) return;
    if (container->getParent()) {
        logError("ScrollView::setContainer: %s x%p already has a parent", container->getClassName(),
                 static_cast<void*>(container));
        return;
    }
    // A running motion aims at offsets of the old container, so it stops before the exchange.
    stopMotion();
    // The old container leaves the tree while m_container still holds it.
    if (m_container && m_container->getParent() == this) removeChild(m_container, true);
    assignRetained(m_container, container);
    container->setAnchorPoint(Vec2(0.f, 0.f));
    container->setPosition(Vec2(0.f, 0.f));
    addChild(container);
    updateInset();
}

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sizes the layer before the container exists; the view's own size is set apart.
    if (!m_container) return;
    m_container->setContentSize(size);
    updateInset();
}

void ScrollView::updateInset() {
    const Size& view = getViewSize();
    const Vec2 margin(view.width * kOverScrollFraction, view.height * kOverScrollFraction);
    // The insets are the legitimate limits widened by a share of the view size; they bound how far
    // a drag or fling may overshoot.
    m_maxInset = maxContainerOffset() + margin;
    m_minInset = minContainerOffset() - margin;
}

// The lowest offset shows the content's right and top edges. A view 100 high with content 300 high
// gives y = -200. Content 40 high gives 60, equal to the maximum, so short content is held at the
// top; narrow content is held at the left with x = 0.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = m_container->getContentSize();
    const float width = content.width * m_container->getScaleX();
    const float height = content.height * m_container->getScaleY();
    return Vec2(std::min(0.f, view.width - width), view.height - height);
}

// Together with the minimum this keeps low <= high on both axes, which std::clamp requires.
Vec2 ScrollView::maxContainerOffset() const {
    const float height = m_container->getContentSize().height * m_container->getScaleY();
    return Vec2(0.f, std::max(0.f, getViewSize().height - height));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A NaN or infinite offset would pass into the container's position and every later
    // calculation from it.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        logError("ScrollView::setContentOffset: ignoring a non-finite offset");
        return;
    }
    // A bounceable view accepts a target outside the legitimate range as it is; otherwise the
    // target is clamped first.
    const Vec2 target =
        m_bounceable ? offset : clampOnAxes(offset, minContainerOffset(), maxContainerOffset());
    stopMotion();
    if (animated)
        animateTo(target);
    else
        moveContainer(target);
}

// An axis that does not scroll keeps its value, even one outside the limits.
Vec2 ScrollView::clampOnAxes(const Vec2& offset, const Vec2& low, const Vec2& high) const {
    Vec2 result = offset;
    if (scrollsX()) result.x = std::clamp(offset.x, low.x, high.x);
    if (scrollsY()) result.y = std::clamp(offset.y, low.y, high.y);
    return result;
}

Vec2 ScrollView::clampToRange(const Vec2& offset) const {
    return clampOnAxes(offset, minContainerOffset(), maxContainerOffset());
}

Vec2 ScrollView::clampToDragRange(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    if (!m_bounceable) return clampOnAxes(offset, low, high);
    // Limits computed for an older view size may lie inside the legitimate range; that range must
    // always stay reachable.
    return clampOnAxes(offset, Vec2(std::min(m_minInset.x, low.x), std::min(m_minInset.y, low.y)),
                       Vec2(std::max(m_maxInset.x, high.x), std::max(m_maxInset.y, high.y)));
}

// The delegate runs inside this call and may stop the motion or start another.
void ScrollView::moveContainer(const Vec2& offset) {
    m_container->setPosition(offset);
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // While one touch is tracked a further one is refused, so two fingers cannot pull the content
    // at once.
    if (!touch || !detail::acceptsTouches(this) || m_touch.isBusy()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    // Tested in the view's own space, so the touch area follows its position and scale.
    if (!Rect(Vec2(), getViewSize()).containsPoint(local)) return false;
    stopMotion();  // a finger catches moving content
    m_touch.track(touch);
    m_dragging = true;
    m_touchMoved = false;
    m_frameDistance = Vec2();
    m_lastMoveFrame = currentFrame();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!m_touch.isTracking(touch)) return;
    // In the view's own space, so a scaled view scrolls with the finger.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // Movement along a locked axis is dropped before the test below, so it does not count as a
    // drag.
    if (!scrollsX()) delta.x = 0.f;
    if (!scrollsY()) delta.y = 0.f;
    if (delta == Vec2()) return;
    m_touchMoved = true;
    const uint64_t frame = currentFrame();
    // Several moves within one frame add up, and the first move of a new frame starts over. Moves
    // of 6 and 4 units in the same frame make 10, which endDrag turns into 600 units per second at
    // 60 frames per second.
    m_frameDistance = frame == m_lastMoveFrame ? m_frameDistance + delta : delta;
    m_lastMoveFrame = frame;
    // Starts from the present offset, so movement swallowed at a limit is not saved up: content
    // follows at once when the finger turns back.
    moveContainer(clampToDragRange(getContentOffset() + delta));
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (m_touch.isTracking(touch)) endDrag(true);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (m_touch.isTracking(touch)) endDrag(false);
}

// Common end of a drag. Only a normal release may fling; a cancelled touch or a view leaving the
// stage goes straight to bounceBack.
void ScrollView::endDrag(bool mayFling) {
    const bool moved = m_touchMoved;
    m_touch.clear();
    m_dragging = false;
    // A finger that rested for more than kFlingFrames frames before lifting leaves the content
    // where it is instead of throwing it.
    if (mayFling && moved && currentFrame() - m_lastMoveFrame <= kFlingFrames) {
        m_velocity = m_frameDistance / Director::kFrameDelta;
        if (m_velocity.length() >= kStopSpeed) {
            startMotion(Motion::Decelerating);
            return;
        }
    }
    // Inside the range the target equals the present offset, so animateTo merely stops and clears
    // a speed too low to fling.
    bounceBack();
}

void ScrollView::unregisterWithTouchDispatcher() {
    // The finger's end will not arrive any more; let go of the content where a release would.
    if (m_touch.get()) endDrag(false);
    Layer::unregisterWithTouchDispatcher();
}

// Forgets the touch without starting a bounce or a fling, unlike endDrag.
void ScrollView::clearTouchState() {
    m_touch.clear();
    m_dragging = false;
    m_touchMoved = false;
}

void ScrollView::startMotion(Motion motion) {
    m_motion = motion;
    // A deceleration that turns into a bounce is already scheduled and must not be scheduled
    // twice.
    if (!Director::getInstance()->getScheduler()->isUpdateScheduled(this)) scheduleUpdate();
}

void ScrollView::stopMotion() {
    m_motion = Motion::None;
    m_velocity = Vec2();
    unscheduleUpdate();
}

void ScrollView::animateTo(const Vec2& offset) {
    // With no distance to cover, the delegate is spared moves that change nothing.
    if (offset == getContentOffset()) {
        stopMotion();
        return;
    }
    m_animationFrom = getContentOffset();
    m_animationTo = offset;
    m_animationElapsed = 0.f;
    startMotion(Motion::Animating);
}

void ScrollView::bounceBack() {
    animateTo(clampToRange(getContentOffset()));
}

void ScrollView::update(float dt) {
    // The delegate may remove this view while it is told of a move.
    retain();
    // The else branch ends updates that continue after m_motion was reset elsewhere, as cleanup
    // does.
    if (m_motion == Motion::Decelerating)
        stepDeceleration(dt);
    else if (m_motion == Motion::Animating)
        stepAnimation(dt);
    else
        stopMotion();
    release();
}

void ScrollView::stepDeceleration(float dt) {
    const Vec2 before = getContentOffset();
    // The wanted offset is kept beside the clamped one, so a difference on an axis shows that its
    // limit was hit.
    const Vec2 wanted = before + m_velocity * dt;
    const Vec2 offset = clampToDragRange(wanted);
    // Speed into an over-scroll limit is spent there.
    if (offset.x != wanted.x) m_velocity.x = 0.f;
    if (offset.y != wanted.y) m_velocity.y = 0.f;

    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // Expressing dt in frames makes the slowdown independent of the frame rate: one step of two
    // frames slows as much as two steps of one.
    const float frames = dt / Director::kFrameDelta;
    const float inside = std::pow(kDecelerationPerFrame, frames);
    const float outside = std::pow(kOverScrollDecelerationPerFrame, frames);
    // Each axis is judged alone, so content past its limit in y brakes hard there while x glides
    // on.
    m_velocity.x *= (offset.x < low.x || offset.x > high.x) ? outside : inside;
    m_velocity.y *= (offset.y < low.y || offset.y > high.y) ? outside : inside;

    if (offset != before) moveContainer(offset);
    // The delegate may have changed the motion during the move, and a new one must not be replaced
    // by a bounce.
    if (m_motion == Motion::Decelerating && m_velocity.length() < kStopSpeed) bounceBack();
}

void ScrollView::stepAnimation(float dt) {
    m_animationElapsed += dt;
    const float t = std::min(1.f, m_animationElapsed / kAnimationDuration);
    // The small tolerance ends the animation when summed frame times fall just short of the full
    // duration.
    if (t >= 1.f - 1e-5f) {
        // Reset before the last move, so that a motion started by the delegate can be told apart.
        // Only if none was started is the update unscheduled.
        m_motion = Motion::None;
        moveContainer(m_animationTo);
        if (m_motion == Motion::None) stopMotion();
        return;
    }
    // Fast at first and slow at the end: at half the time, 1 - 0.5 * 0.5 = 0.75 of the way is
    // done.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    moveContainer(m_animationFrom + (m_animationTo - m_animationFrom) * eased);
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    if (!renderer) {
        // Without a renderer there is nothing to clip, but the subtree is still visited.
        Layer::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    // The clip rectangle is given in world space, hence the combined transform. Layer::visit still
    // receives the parent's transform, because passing nodeToWorld would apply this node's own
    // twice.
    renderer->pushScissor(nodeToWorld.applyToRect(Rect(Vec2(), getViewSize())));
    Layer::visit(renderer, parentToWorld);
    renderer->popScissor();
}

void ScrollView::onExit() {
    // Lets go of the finger before leaving the stage, so the view does not come back still
    // tracking it.
    if (m_touch.get()) endDrag(false);
    Layer::onExit();
}

void ScrollView::cleanup() {
    // With the motion reset, an update that still arrives moves nothing and only calls stopMotion.
    m_motion = Motion::None;
    Layer::cleanup();
}

}  // namespace engine
