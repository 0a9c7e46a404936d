#include "Component/ThiefSprite.h"

#include "Component/VornVisibleRect.h"
#include "engine/actions/JumpBy.h"

namespace {

const RunnerLook::Style kLook{"Content/thiefRun/target_%d.png", 10, 0.06f, "Particle/thiefDust.plist",
                              engine::Vec2(60.f, 20.f)};
constexpr const char* kJumpFrame = "Content/thiefRun/target_10.png";
constexpr const char* kAppearTimer = "scheduAppear";
constexpr const char* kLandTimer = "startRunAnimation";

}  // namespace

ThiefSprite::ThiefSprite() : m_look(kLook) {}

ThiefSprite* ThiefSprite::create(const std::string& fileName) {
    auto* thief = new ThiefSprite();
    if (!thief->initWithFile(fileName)) {
        delete thief;
        return nullptr;
    }
    thief->autorelease();
    return thief;
}

engine::Rect ThiefSprite::getBumpRect() {
    engine::Vec2 origin = convertToWorldSpace(engine::Vec2(50.f, 0.f));
    if (getParent()) origin = getParent()->convertToNodeSpace(origin);
    m_bumpRect = engine::Rect(origin, getContentSize());
    return m_bumpRect;
}

void ThiefSprite::startRunAnimation() {
    m_look.startRun(this, kRunActionTag);
}

void ThiefSprite::touchDidBegan() {
    if (getActionByTag(kJumpActionTag)) return;
    m_look.stopDust();

    // Scaled like the backgrounds, so the hop matches the obstacles on every screen.
    const float scale = namespaceVorn::VornVisibleRect::getRealDesignScale();
    engine::Action* jump = engine::JumpBy::create(0.5f * scale, engine::Vec2(), 80.f * scale, 1);
    jump->setTag(kJumpActionTag);
    runAction(jump);

    stopActionByTag(kRunActionTag);
    setDisplayFrameWithFile(kJumpFrame);
    scheduleOnce([this](float) { startRunAnimation(); }, 0.5f * scale, kLandTimer);
}

void ThiefSprite::showDust() {
    m_look.showDust(this);
}

void ThiefSprite::hideDust() {
    m_look.hideDust();
}

void ThiefSprite::appear() {
    schedule([this](float dt) { scheduAppear(dt); }, kAppearTimer);
}

void ThiefSprite::scheduAppear(float) {
    setPositionX(getPositionX() - 1.f);
    if (getPositionX() < kAppearStopX) unschedule(kAppearTimer);
}

void ThiefSprite::pause() {
    unschedule(kAppearTimer);
}

void ThiefSprite::onExit() {
    unschedule(kAppearTimer);
    engine::Sprite::onExit();
}
