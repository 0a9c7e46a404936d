#include "DressUp/MovableItem.h"

#include "Component/VornVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace {

// A listener may take the item off the stage (and so free it) while it is told of a touch.
class KeepAlive {
public:
    explicit KeepAlive(engine::Ref* ref) : m_ref(ref) { m_ref->retain(); }
    ~KeepAlive() { m_ref->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    engine::Ref* m_ref;
};

unsigned int playEffect(const std::string& name, bool loop) {
    // Through the engine directly for the handle; the sound switch mutes it by the effects volume.
    return name.empty() ? 0u : engine::AudioEngine::getInstance()->playEffect(name, loop);
}

}  // namespace

MovableItem* MovableItem::create(const std::string& fileName) {
    auto* item = new MovableItem();
    if (!item->initWithFile(fileName)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MovableItem::initWithFile(const std::string& fileName) {
    if (!ItemBase::initWithFile(fileName)) return false;
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size& frame = namespaceVorn::VornVisibleRect::getFrameSize();
    m_moveRect = engine::Rect(view->getVisibleOrigin(), engine::Size(frame.width / view->getScaleX(),
                                                                     frame.height / view->getScaleY()));
    return true;
}

void MovableItem::onExit() {
    // A drag cut short by leaving the stage gets no end; a looping sound must not outlive it.
    if (m_uMovingSoundHandle != 0 || m_uSelectSoundHandle != 0) _stopSoundEffect();
    ItemBase::onExit();
}

bool MovableItem::onTouchBegan(engine::Touch* touch) {
    KeepAlive alive(this);
    if (!ItemBase::onTouchBegan(touch)) return false;
    engine::logDebug("MovableItem::touchBegan:%s", m_sSelectSound.c_str());
    m_uSelectSoundHandle = playEffect(m_sSelectSound, false);
    return true;
}

void MovableItem::onTouchMoved(engine::Touch* touch) {
    KeepAlive alive(this);
    if (!getTouchable()) {
        _touchEndDoing();
        return;
    }
    if (m_uMovingSoundHandle == 0) m_uMovingSoundHandle = playEffect(m_sMovingSound, m_bMovingSoundLoop);
    ItemBase::onTouchMoved(touch);

    const engine::Size& size = getContentSize();
    const engine::Vec2 delta = touch->getDelta();
    const engine::Vec2 centre =
        convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)) + delta;
    if (m_moveRect.containsPoint(centre)) {
        // The finger's move is in world units; in a scaled parent (the backgrounds are scaled by the
        // real design scale) it must be taken into the parent's space to stay under the finger.
        engine::Node* parent = getParent();
        if (parent)
            setPosition(parent->convertToNodeSpace(parent->convertToWorldSpace(getPosition()) + delta));
        else
            setPosition(getPosition() + delta);
    } else {
        engine::logDebug("out of movable range");
    }
}

void MovableItem::onTouchEnded(engine::Touch* touch) {
    KeepAlive alive(this);
    if (getTouchable()) ItemBase::onTouchEnded(touch);
    _touchEndDoing();
}

void MovableItem::onTouchCancelled(engine::Touch* touch) {
    KeepAlive alive(this);
    ItemBase::onTouchCancelled(touch);
    _touchEndDoing();
}

void MovableItem::_touchEndDoing() {
    _stopSoundEffect();
}

void MovableItem::_stopSoundEffect() {
    engine::logDebug("MovableItem::_stopSoundEffect");
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (m_uMovingSoundHandle != 0) {
        audio->stopEffect(m_uMovingSoundHandle);
        m_uMovingSoundHandle = 0;
    }
    if (m_uSelectSoundHandle != 0) {
        audio->stopEffect(m_uSelectSoundHandle);
        m_uSelectSoundHandle = 0;
    }
}
