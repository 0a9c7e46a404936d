#include "Component/ThiefSprite.h"

#include <cstdio>

#include "Component/VornVisibleRect.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/nodes/ParticleSystem.h"

namespace {

constexpr const char* kRunFramePattern = "Content/thiefRun/target_%d.png";
constexpr int kRunFrameCount = 10;
constexpr float kRunFrameDelay = 0.06f;
constexpr const char* kJumpFrame = "Content/thiefRun/target_10.png";
constexpr const char* kDustParticle = "Particle/thiefDust.plist";
constexpr const char* kAppearTimer = "scheduAppear";
constexpr const char* kLandTimer = "startRunAnimation";

}  // namespace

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
    if (m_pDust) m_pDust->resetSystem();
    if (getActionByTag(kRunActionTag)) return;

    engine::Animation* cycle = engine::Animation::create();
    char name[64];
    for (int i = 1; i <= kRunFrameCount; ++i) {
        std::snprintf(name, sizeof name, kRunFramePattern, i);
        cycle->addSpriteFrameWithFileName(name);
    }
    cycle->setDelayPerUnit(kRunFrameDelay);
    engine::Action* run = engine::RepeatForever::create(engine::Animate::create(cycle));
    run->setTag(kRunActionTag);
    runAction(run);
}

void ThiefSprite::touchDidBegan() {
    if (getActionByTag(kJumpActionTag)) return;
    if (m_pDust) m_pDust->stopSystem();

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
    if (!m_pDust) {
        m_pDust = engine::ParticleSystem::create(kDustParticle);
        if (m_pDust) {
            m_pDust->setPosition(60.f, 20.f);
            addChild(m_pDust);
        }
    }
    if (m_pDust) m_pDust->setVisible(true);
}

void ThiefSprite::hideDust() {
    if (m_pDust) m_pDust->setVisible(false);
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
