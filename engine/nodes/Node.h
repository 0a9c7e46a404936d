#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Touch;

// The scene-graph element: placement, colour, children, stage call-ins, timers and actions.
// Position places the anchor point (a fraction of the content size) in the parent's space; rotation is
// in degrees, positive clockwise. Children of negative z draw before the node, the rest after it; equal
// z keeps order of arrival.
class Node : public Ref {
public:
    static constexpr unsigned int kRepeatForever = 0xffffffffu - 1;  // "repeat for ever" for timers
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    // Nodes of every class come from the slab pool; the deleting destructor passes the real size.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    virtual bool init();

    // The C++ class name, for scene dumps and log lines; every subclass overrides it.
    virtual const char* getClassName() const { return "Node"; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const;
    void setName(const std::string& name);
    void* getUserData() const { return m_extras ? m_extras->userData : nullptr; }
    void setUserData(void* data);
    Ref* getUserObject() const { return m_extras ? m_extras->userObject : nullptr; }
    void setUserObject(Ref* object);  // retained

    // --- placement ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
    }
    // When set, the position places the lower-left corner instead of the anchor (layers and scenes).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return m_scaleX; }  // the x factor; meaningful when both are equal
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // --- colour and opacity; they reach children only when cascading is on ---
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- children ---
    // Adding null logs and does nothing; adding a node that has a parent logs and does nothing.
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child);              // z 0, keeps the child's tag
    void addChild(Node* child, int zOrder);  // keeps the child's tag
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void setParent(Node* parent) {
        m_parent = parent;
        m_worldDirty = true;
    }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives the child a new z and a new order of arrival (drawn in front of its equals).
    virtual void reorderChild(Node* child, int zOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    void setLocalZOrder(int zOrder);  // reorders within the parent
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }
    void sortAllChildren() {
        if (m_reorderChildDirty) sortChildren();
    }

    // --- stage ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and all its children.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- transforms ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (the bounding box of its transformed corners).
    Rect getBoundingBox() const;

    // --- drawing ---
    // Sorts children if needed, draws negative-z children, then draw(), then the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    // Draws this node only; `nodeToWorld` is its full transform. The base draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    // --- actions (through the director's action manager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (through the director's scheduler); keys name a timer within this node ---
    using TimerCallback = std::function<void(float dt)>;
    // Calls `update(dt)` every frame, in the order the per-frame updates were scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // interval 0 = every frame; repeat = extra calls after the first (kRepeatForever for no end).
    void schedule(TimerCallback callback, std::string_view key, float interval = 0.f,
                  unsigned int repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(TimerCallback callback, float delay, std::string_view key);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();  // timers and the per-frame update

    // Freezes (resumes) this node's own timers and actions; children are not affected.
    void pause();
    void resume();

protected:
    Node();
    void childrenAltered() { m_reorderChildDirty = true; }
    // Setting a value equal to the current one keeps the cached transforms (and the sine and cosine).
    void markMoved() {
        m_transformDirty = true;
        m_worldDirty = true;
    }
    void markLinearChange(bool changed) {
        if (!changed) return;
        markMoved();
        m_linearDirty = true;
    }
    // The node-to-world transform of the last visit.
    const AffineTransform& lastWorldTransform() const { return m_world; }
    // For tests of the caching: whether the next visit recomputes the transforms.
    bool isTransformDirty() const { return m_transformDirty; }
    bool isRotationDirty() const { return m_rotationDirty; }
    void sortChildren();
    // The cached node-to-parent transform, brought up to date.
    const AffineTransform& nodeToParent() const {
        return m_transformDirty ? updateNodeToParent() : m_transform;
    }
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    void updateCascadeOpacity();
    void updateCascadeColor();

    // Ordered to pack: the tag fills the room Ref leaves after its count, the small fields share words.
    int m_tag = kInvalidTag;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    float m_skewX = 0.f;
    float m_skewY = 0.f;
    int m_localZOrder = 0;

    Color3B m_realColor;
    Color3B m_displayedColor;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_reorderChildDirty = false;
    bool m_running = false;
    mutable bool m_transformDirty = true;
    // Rotation, scale or skew changed, so the linear part needs its sine and cosine again; a move alone
    // only redoes the translation.
    mutable bool m_linearDirty = true;
    mutable bool m_rotationDirty = true;  // the sine and cosine too
    // The world transform needs redoing although the parent's did not change (a change here, a new parent).
    bool m_worldDirty = true;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    uint64_t m_orderOfArrival = 0;
    mutable AffineTransform m_transform;
    // The translation the anchor adds, through the linear part of m_transform.
    mutable Vec2 m_anchorOffset;
    mutable float m_cos = 1.f;
    mutable float m_sin = 0.f;
    // What the last visit drew with, and the parent's count of world changes it was made from: a node
    // visited under its parent's unchanged world and unchanged itself keeps it.
    AffineTransform m_world;
    uint32_t m_worldStamp = 0;
    uint32_t m_parentStamp = 0;

private:
    // What few nodes use, kept apart so that the many sprites of a scene do not carry it.
    struct Extras {
        std::string name;
        void* userData = nullptr;
        Ref* userObject = nullptr;
    };
    Extras& extras();
    const AffineTransform& updateNodeToParent() const;

    std::unique_ptr<Extras> m_extras;
};

}  // namespace engine
