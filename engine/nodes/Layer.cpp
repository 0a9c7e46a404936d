/*
 * Ties a node's touch and key registration to its time on the stage. The enabled flags record what
 * is wanted: off the stage the setters merely store them and onEnter() acts on them, while on the
 * stage a change takes effect at once. Touch registration goes through a virtual pair of methods,
 * so a subclass's own version is used on entry, on exit and when settings change.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {
namespace {

TouchDispatcher* touchDispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
KeypadDispatcher* keypadDispatcher() {
    return Director::getInstance()->getKeypadDispatcher();
}

}  // namespace

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Layer::~Layer() {
    // A subclass may have registered itself off the stage; the dispatchers must not keep a dead pointer.
    touchDispatcher()->removeDelegate(this);
    keypadDispatcher()->removeListener(this);
}

// With the anchor ignored for positioning, the layer is placed by its lower-left corner, yet the
// anchor itself stays at the centre.
bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) keypadDispatcher()->addListener(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) unregisterWithTouchDispatcher();
    if (m_keypadEnabled) keypadDispatcher()->removeListener(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!m_running) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    // Asks the dispatcher instead of testing m_touchEnabled, since a subclass may have registered
    // by itself. When not registered, the stored priority is used by the next default
    // registration.
    if (touchDispatcher()->hasDelegate(this)) touchDispatcher()->setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    if (touchDispatcher()->hasDelegate(this)) {
        // The swallow flag is handed over at registration, so changing it means registering again.
        // A subclass's unregister override runs here too; Menu's drops the touch in progress.
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    touchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::unregisterWithTouchDispatcher() {
    touchDispatcher()->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    if (enabled)
        keypadDispatcher()->addListener(this);
    else
        keypadDispatcher()->removeListener(this);
}

// The base layer claims no touch; a subclass overrides this to take one.
bool Layer::onTouchBegan(Touch* /*touch*/) {
    return false;
}

}  // namespace engine
