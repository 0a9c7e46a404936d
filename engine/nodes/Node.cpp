/*
 * Keeps the scene tree: a node retains its children, passes colour, opacity and stage events down
 * to them, and draws them in order around itself. Placement setters only mark the transform dirty,
 * and the matrix work waits until visit() or a getter needs it. visit() caches the world transform
 * and raises a stamp when it changes, which tells the children whether to redo theirs. Timers and
 * actions live in the Director's scheduler and action manager under the node's address, and start
 * paused while the node is off the stage. Stage events can change the tree, so they run on
 * retained children.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/SlabPool.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

// schedule() passes the repeat count through unchanged, so both constants have to agree.
static_assert(Node::kRepeatForever == Scheduler::kRepeatForever);

namespace detail {

// One counter for every node, so a re-ordered child always lands after its equals.
uint64_t nextOrderOfArrival() {
    // The counter has no lock, so nodes must be added and reordered on one thread.
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace detail

namespace {

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Stage call-ins may add or remove children (a child removing itself in onExit, a layer adding a
// sibling in onEnter). Working on a retained copy keeps every child alive through its call; children
// that left this parent meanwhile are skipped.
template <class Fn>
void forEachChildSafely(Node* parent, const std::vector<Node*>& children, Fn fn) {
    if (children.empty()) return;
    std::vector<Node*> snapshot(children);
    for (Node* child : snapshot)
        child->retain();
    // The parent is checked just before each call, since an earlier call may have detached this
    // child. Children added meanwhile are not in the snapshot; when the parent is running,
    // addChild() enters them itself.
    for (Node* child : snapshot)
        if (child->getParent() == parent) fn(child);
    for (Node* child : snapshot)
        child->release();
}

// Bit for bit, so that a new -0 or NaN is a change like any other. (memcmp, not std::bit_cast: the
// browser build's C++ library predates it.)
bool sameBits(const Vec2& a, const Vec2& b) {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

// Walks from the node up to its root, so the cost grows with the depth and not with the size of
// the tree.
bool isAncestorOrSelf(const Node* candidate, const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == candidate) return true;
    return false;
}

}  // namespace

Node::Node() : m_anchorPoint(0.f, 0.f) {}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::~Node() {
    for (Node* child : m_children) {
        // Someone else may still retain the child, which then outlives this node and must not keep
        // a pointer to it.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (m_extras) safeRelease(m_extras->userObject);
    // Whatever still refers to this node by address must forget it before the address is reused.
    actionManager()->removeAllActionsFromTarget(this);
    scheduler()->removeTarget(this);
}

// Subclasses inherit this pair. As the destructor is virtual, operator delete receives the size of
// the most derived type, the same size that was allocated here.
void* Node::operator new(std::size_t size) {
    return SlabPool::nodes().allocate(size);
}

void Node::operator delete(void* block, std::size_t size) {
    SlabPool::nodes().deallocate(block, size);
}

bool Node::init() {
    return true;
}

// Created on first use, so a node without a name, user data or user object carries just a null
// pointer. The setters return early when asked to clear something that was never set, which avoids
// allocating a record for defaults.
Node::Extras& Node::extras() {
    if (!m_extras) m_extras = std::make_unique<Extras>();
    return *m_extras;
}

const std::string& Node::getName() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNoName;
    return m_extras ? m_extras->name : kNoName;
}

void Node::setName(const std::string& name) {
    if (name.empty() && !m_extras) return;
    extras().name = name;
}

void Node::setUserData(void* data) {
    if (!data && !m_extras) return;
    // A bare pointer that the node neither retains nor frees, unlike the user object; the caller
    // keeps it alive.
    extras().userData = data;
}

void Node::setUserObject(Ref* object) {
    if (!object && !m_extras) return;
    assignRetained(extras().userObject, object);
}

// --- placement ---

void Node::setPosition(const Vec2& position) {
    if (sameBits(position, m_position)) return;
    m_position = position;
    markMoved();
}

// The anchor's offset is cached with the linear part, so these redo it as well.
void Node::setAnchorPoint(const Vec2& anchor) {
    // The comparison needs the old value, so the mark comes before the store; the other setters
    // that mark a linear change keep this order.
    markLinearChange(!sameBits(anchor, m_anchorPoint));
    m_anchorPoint = anchor;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    markLinearChange(ignore != m_ignoreAnchorPointForPosition);
    m_ignoreAnchorPointForPosition = ignore;
}

void Node::setContentSize(const Size& size) {
    markLinearChange(
        !sameBits(Vec2(size.width, size.height), Vec2(m_contentSize.width, m_contentSize.height)));
    m_contentSize = size;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    markLinearChange(scaleX != m_scaleX || scaleY != m_scaleY);
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, m_scaleY);
}
void Node::setScaleY(float scaleY) {
    setScale(m_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    const bool changed = degrees != m_rotation;
    markLinearChange(changed);
    // The flag is only ever added to here. Setting the same angle again before the next transform
    // update must not cancel a pending recalculation of sine and cosine.
    m_rotationDirty = m_rotationDirty || changed;
    m_rotation = degrees;
}

void Node::setSkewX(float degrees) {
    markLinearChange(degrees != m_skewX);
    m_skewX = degrees;
}

void Node::setSkewY(float degrees) {
    markLinearChange(degrees != m_skewY);
    m_skewY = degrees;
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

// --- colour and opacity ---

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    const bool inherit = m_parent && m_parent->m_cascadeColor;
    // White is the neutral parent colour: c * 255 / 255 gives c back, so without a cascading
    // parent the node shows its own colour.
    updateDisplayedColor(inherit ? m_parent->m_displayedColor : Color3B::white());
}

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    const bool inherit = m_parent && m_parent->m_cascadeOpacity;
    updateDisplayedOpacity(inherit ? m_parent->m_displayedOpacity : uint8_t{255});
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled) return;
    m_cascadeColor = enabled;
    updateCascadeColor();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled) return;
    m_cascadeOpacity = enabled;
    updateCascadeOpacity();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Integer division rounds down: 200 under a parent's 100 gives 20000 / 255 = 78. The products
    // are computed as int, so they cannot overflow a byte before the division.
    m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * parentColor.r / 255),
                               static_cast<uint8_t>(m_realColor.g * parentColor.g / 255),
                               static_cast<uint8_t>(m_realColor.b * parentColor.b / 255));
    // The recursion stops at nodes that do not cascade: such a child updates itself but leaves its
    // own children alone.
    if (m_cascadeColor)
        for (Node* child : m_children)
            child->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_cascadeOpacity)
        for (Node* child : m_children)
            child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::updateCascadeColor() {
    // Passing white after cascading is switched off gives the children their own colour back;
    // otherwise they would keep the last inherited tint.
    const Color3B passed = m_cascadeColor ? m_displayedColor : Color3B::white();
    for (Node* child : m_children)
        child->updateDisplayedColor(passed);
}

void Node::updateCascadeOpacity() {
    // As with colour, 255 is the neutral value that takes the inherited opacity away again.
    const uint8_t passed = m_cascadeOpacity ? m_displayedOpacity : uint8_t{255};
    for (Node* child : m_children)
        child->updateDisplayedOpacity(passed);
}

// --- children ---

void Node::addChild(Node* child) {
    if (!child) {
        logError("Node::addChild: child is null (parent %s x%p)", getClassName(), static_cast<void*>(this));
        return;
    }
    // The null check has to come first, because the child's current tag is read here in order to
    // keep it.
    addChild(child, 0, child->m_tag);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) {
        logError("Node::addChild: child is null (parent %s x%p)", getClassName(), static_cast<void*>(this));
        return;
    }
    addChild(child, zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        logError("Node::addChild: child is null (parent %s x%p)", getClassName(), static_cast<void*>(this));
        return;
    }
    // A node has a single parent link, so it must be removed from one parent before it can join
    // another.
    if (child->m_parent) {
        logError("Node::addChild: %s x%p already has a parent", child->getClassName(),
                 static_cast<void*>(child));
        return;
    }
    // Only a child without a parent gets this far, so this catches adding a node to itself or
    // adding the root of this tree below itself. A cycle would make the walks up the parents
    // endless.
    if (isAncestorOrSelf(child, this)) {
        logError("Node::addChild: adding %s x%p would make a cycle", child->getClassName(),
                 static_cast<void*>(child));
        return;
    }
    child->m_tag = tag;
    insertChild(child, zOrder);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    // The child is linked, tagged and coloured by now, so its onEnter() sees its final place in
    // the tree.
    if (m_running && !child->m_running) {
        child->retain();  // its onEnter may remove it again
        child->onEnter();
        // onEnter() may have removed the child, so the second event is sent only if it is still
        // here and running.
        if (child->m_parent == this && child->m_running) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    // This reference belongs to the child list; detachChild() or the destructor gives it back.
    child->retain();
    // Reserving four at once avoids several small reallocations while the first children arrive.
    if (m_children.capacity() == 0) m_children.reserve(4);
    m_children.push_back(child);
    child->m_localZOrder = zOrder;
    child->m_orderOfArrival = detail::nextOrderOfArrival();
    child->setParent(this);
    childrenAltered();
}

// Looks at direct children only. When tags repeat, the first in the current list order wins, and
// sorting can change that order.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        logDebug("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild() edits m_children, hence the snapshot. Children that a call-in adds during the
    // removal stay.
    forEachChildSafely(this, m_children, [this, cleanup](Node* child) { removeChild(child, cleanup); });
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    child->retain();  // keeps it alive through its own call-ins
    // Exit and cleanup run while the child is still linked, so its handlers can still reach the
    // parent.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The call-ins may have changed the list (or removed the child already), so the index is only a hint.
    if (child->m_parent == this) {
        if (index >= m_children.size() || m_children[index] != child) {
            const auto it = std::find(m_children.begin(), m_children.end(), child);
            // If the child is no longer in the list, the index equals the list's size and the
            // check below skips the removal.
            index = static_cast<size_t>(it - m_children.begin());
        }
        if (index < m_children.size()) {
            m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
            child->m_parent = nullptr;
            // Without a parent the child shows its own colour and opacity again. addChild() relies
            // on this, since it updates them only under a cascading parent.
            child->updateDisplayedColor(Color3B::white());
            child->updateDisplayedOpacity(255);
            child->release();  // the parent's reference
        }
    }
    // Drops the reference taken at the top; if it was the last one, the child is destroyed here,
    // after its last use.
    child->release();
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) {
        logError("Node::reorderChild: x%p is not a child of %s x%p", static_cast<void*>(child),
                 getClassName(), static_cast<void*>(this));
        return;
    }
    child->m_localZOrder = zOrder;
    // A new arrival number is given even when the order stays the same, which moves the child
    // behind its equals: with A, B, C all at 0, reordering A to 0 gives B, C, A.
    child->m_orderOfArrival = detail::nextOrderOfArrival();
    childrenAltered();
}

void Node::setLocalZOrder(int zOrder) {
    // Without a parent the value is just stored, and insertChild() later replaces it with the
    // order given to addChild().
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_localZOrder = zOrder;
}

void Node::sortChildren() {
    // std::sort works in place; arrivals are unique, so the order is total and stable anyway.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        // Negative orders come first, which visit() needs in order to split the list into children
        // below and above the node.
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderChildDirty = false;
}

// --- stage ---

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their handlers finds a
    // running parent and is entered by addChild(). The running check below then avoids entering a
    // child twice.
    m_running = true;
    resume();
    forEachChildSafely(this, m_children, [](Node* child) {
        if (!child->m_running) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(this, m_children, [](Node* child) {
        // A child may have left the stage during an earlier child's call, so it must still be
        // running to get this event.
        if (child->m_running) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(this, m_children, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Off the stage, new timers and actions start paused anyway (m_running), so a node with none needs
    // no pause record: removing many bare nodes then allocates nothing.
    scheduler()->pauseTargetIfKnown(this);
    actionManager()->pauseTargetIfKnown(this);
    // Cleared before the children leave, so a child added by one of their handlers is not entered,
    // and new timers or actions start paused.
    m_running = false;
    forEachChildSafely(this, m_children, [](Node* child) {
        if (child->m_running) child->onExit();
    });
}

void Node::cleanup() {
    // Removes timers and actions for good throughout the subtree, whereas onExit() only pauses
    // them. A node removed without cleanup therefore picks them up again when it re-enters the
    // stage.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(this, m_children, [](Node* child) { child->cleanup(); });
}

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    return nodeToParent();
}

const AffineTransform& Node::updateNodeToParent() const {
    // The linear part and the anchor's offset are rebuilt only when marked, and sine and cosine
    // only when the angle changed; the translation below is redone on each call.
    if (m_linearDirty) {
        if (m_rotationDirty) {
            // Clockwise-positive degrees in a y-up space.
            const float radians = m_rotation * std::numbers::pi_v<float> / 180.f;
            m_cos = std::cos(radians);
            m_sin = std::sin(radians);
            m_rotationDirty = false;
        }
        const float c = m_cos;
        const float s = m_sin;
        // At 90 degrees and scale 1 this is {0, -1, 1, 0}, so the local point (1, 0) lands on (0,
        // -1): the x axis turns clockwise to point down.
        AffineTransform t{c * m_scaleX, -s * m_scaleX, s * m_scaleY, c * m_scaleY, 0.f, 0.f};
        if (m_skewX != 0.f || m_skewY != 0.f) {
            const float toRadians = std::numbers::pi_v<float> / 180.f;
            const AffineTransform skew{
                1.f, std::tan(m_skewY * toRadians), std::tan(m_skewX * toRadians), 1.f, 0.f, 0.f};
            // The left operand applies first, so the skew acts in local space before scale and
            // rotation.
            t = skew.concat(t);
        }
        // The anchor pulled back through the linear part, as translated() would; a move alone then
        // costs two additions.
        const Vec2 anchor = getAnchorPointInPoints();
        // With the anchor at (50, 20) units and scale 2, the offset is (-100, -40); a node
        // positioned at (200, 100) then has its origin at (100, 60), and its anchor lands exactly
        // on the position.
        const AffineTransform shift =
            AffineTransform{t.a, t.b, t.c, t.d, 0.f, 0.f}.translated(-anchor.x, -anchor.y);
        m_anchorOffset = Vec2(shift.tx, shift.ty);
        m_transform = t;
        m_linearDirty = false;
    }
    float x = m_position.x;
    float y = m_position.y;
    // Adds the unscaled anchor back. At scale 1 without rotation or skew this cancels the offset
    // and puts the lower-left corner on the position, while scaling and rotation still pivot on
    // the anchor.
    if (m_ignoreAnchorPointForPosition) {
        const Vec2 anchor = getAnchorPointInPoints();
        x += anchor.x;
        y += anchor.y;
    }
    m_transform.tx = x + m_anchorOffset.x;
    m_transform.ty = y + m_anchorOffset.y;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Built from the local transforms up to the root rather than from m_world, which is brought up
    // to date only by visit().
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR variants measure from the anchor point instead of the lower-left corner, so the
    // anchor itself comes out as (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) {
        logError("Node::convertTouchToNodeSpace: touch is null");
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    // Covers this node's own content size, in the parent's space; children that reach beyond it
    // are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0.f, 0.f, m_contentSize.width, m_contentSize.height));
}

// --- drawing ---

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Skips the whole subtree. The dirty flag and stamps are left as they are, so pending changes
    // are picked up once the node is visible again.
    if (!m_visible) return;
    // Only a parent's own visit hands over its world transform; anything else (a render texture, a
    // transition) may pass any transform, so it is always applied afresh.
    const bool underParent = m_parent && &parentToWorld == &m_parent->m_world;
    // If the parent's stamp was 7 at the last update and is still 7, the cached world transform
    // holds; at 8 it is recomputed. underParent is tested before the stamp because the last test
    // dereferences m_parent.
    if (m_worldDirty || !underParent || m_parentStamp != m_parent->m_worldStamp) {
        // Children redo theirs only when the result differs: a scene's root, visited under a fresh
        // identity every frame, must not make the whole tree recompute.
        const AffineTransform world = nodeToParent().concat(parentToWorld);
        if (std::memcmp(&world, &m_world, sizeof world) != 0) {
            m_world = world;
            ++m_worldStamp;
        }
        // A transform from elsewhere leaves the cache dirty, so a later visit by the parent
        // recomputes it even if the parent's stamp has not moved.
        m_worldDirty = !underParent;
        if (underParent) m_parentStamp = m_parent->m_worldStamp;
    }
    // Must refer to m_world itself, because children recognise their parent's visit by this
    // address; a copy would make them all recompute in each frame.
    const AffineTransform& nodeToWorld = m_world;
    // Most nodes of a big scene are leaves.
    if (m_children.empty()) {
        draw(renderer, nodeToWorld);
        return;
    }
    sortAllChildren();
    // Indices and a retain per child instead of a copy: no allocation per frame, and a child that removes
    // itself (or a sibling) while drawing neither dies mid-call nor sends the loop out of bounds.
    size_t i = 0;
    // Children at -1, 0 and 2 draw as -1, the node itself, 0, then 2. The index carries over, so
    // the second loop starts where this one stopped.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        Node* child = m_children[i];
        child->retain();
        child->visit(renderer, nodeToWorld);
        child->release();
    }
    draw(renderer, nodeToWorld);
    for (; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        child->retain();
        child->visit(renderer, nodeToWorld);
        child->release();
    }
}

void Node::draw(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("Node::runAction: action is null (%s x%p)", getClassName(), static_cast<void*>(this));
        return nullptr;
    }
    // Off the stage the action is added paused, and it starts when onEnter() resumes the node.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers ---

void Node::scheduleUpdate() {
    scheduler()->scheduleUpdate(this, !m_running);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

void Node::schedule(TimerCallback callback, std::string_view key, float interval, unsigned int repeat,
                    float delay) {
    // The node and the key together identify the timer, so unschedule() and isScheduled() need the
    // same key.
    scheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(TimerCallback callback, float delay, std::string_view key) {
    // With no repeats there is a single call, and the delay alone sets its time.
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(std::string_view key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(std::string_view key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Affects only this node's own timers and actions; the children keep running, and so does the
    // node's place on the stage.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    // onEnter() calls this too, so a node paused by hand before it enters the stage runs again
    // once it does.
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

}  // namespace engine
