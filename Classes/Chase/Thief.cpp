#include "Chase/Thief.h"

#include <cstdio>

#include "Chase/ThiefDelegate.h"
#include "Component/ShownBand.h"
#include "Component/VornVisibleRect.h"
#include "Shell/MusicDefine.h"
#include "Shell/SoundUtil.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"

namespace {

// The wall's rows shown over its full height: 1 unless the screen is wider than 4:3. Climbing speed and
// heights shrink with it, so the times on screen stay those of 4:3.
float wallScale() {
    return ShownBand::area().size.height / namespaceVorn::VornVisibleRect::getDesignSize().height;
}

constexpr const char* kUpdatePositionKey = "updatePosition";
constexpr const char* kClimbFramePattern = "Content/thiefClimb/climb0%d.png";
constexpr int kClimbFrameCount = 4;
constexpr float kClimbFrameDelay = 0.2f;
constexpr int kKnockBackHit = 2;
constexpr int kFallHit = 4;
constexpr float kKnockBackSeconds = 0.1f;
constexpr float kFallSeconds = 0.75f;

}  // namespace

Thief* Thief::create(const std::string& fileName) {
    auto* thief = new Thief();
    if (!thief->initWithFile(fileName)) {
        thief->release();
        return nullptr;
    }
    thief->initAnimation();
    thief->m_fWallBottom = getStartHeight();
    thief->m_fWallScale = wallScale();
    thief->autorelease();
    return thief;
}

Thief::~Thief() {
    engine::safeRelease(m_pClimbAction);
}

void Thief::initAnimation() {
    engine::Animation* animation = engine::Animation::create();
    char name[64];
    for (int i = 1; i <= kClimbFrameCount; ++i) {
        std::snprintf(name, sizeof(name), kClimbFramePattern, i);
        animation->addSpriteFrameWithFileName(name);
    }
    animation->setDelayPerUnit(kClimbFrameDelay);
    engine::assignRetained(
        m_pClimbAction,
        static_cast<engine::Action*>(engine::RepeatForever::create(engine::Animate::create(animation))));
}

void Thief::start() {
    // A second start must not leave two cycles running side by side.
    // The cycle made at creation is stopped and run again from its first frame, as a new one would be.
    if (m_pClimbAction)
        stopAction(m_pClimbAction);
    else
        initAnimation();
    runAction(m_pClimbAction);
    // Scheduling the same key again replaces the timer, so the climb never runs twice as fast.
    schedule([this](float dt) { updatePosition(dt); }, kUpdatePositionKey);
}

float Thief::getStartHeight() {
    return ShownBand::bottom();
}

float Thief::getHittableHeight() {
    return getStartHeight() + kHittableHeight * wallScale();
}

float Thief::getEscapeHeight() {
    return getStartHeight() + kEscapeHeight * wallScale();
}

void Thief::updatePosition(float /*dt*/) {
    if (getPositionY() > m_fWallBottom + kEscapeHeight * m_fWallScale) {
        setThiefEscaped();
        setOpacity(0);
        unschedule(kUpdatePositionKey);
    }
    setPosition(getPositionX(), getPositionY() + kClimbStep * m_fWallScale);
}

void Thief::onHit() {
    // Fallen and escaped thieves are no longer on the wall; a hit must not score them again.
    if (m_eStatus != kThiefStatusClimbing) return;
    if (getPositionY() <= m_fWallBottom + kHittableHeight * m_fWallScale) return;
    ++m_iHitCount;
    SoundUtil::getInstance()->playEffect(kSoundTap);

    if (m_iHitCount == kKnockBackHit) {
        stopAction(m_pClimbAction);
        unschedule(kUpdatePositionKey);
        runAction(engine::Sequence::create(
            {engine::MoveBy::create(kKnockBackSeconds, engine::Vec2(0.f, -kKnockBackDistance * m_fWallScale)),
             engine::CallFunc::create([this] { start(); })}));
    } else if (m_iHitCount == kFallHit) {
        onShootAnimation();
        // The delegate may remove this thief from the scene: nothing may touch it afterwards.
        if (m_pDelegate) m_pDelegate->onTargetShoot(this);
    }
}

void Thief::onShootAnimation() {
    SoundUtil::getInstance()->playEffect(kSoundThiefFallingDown);
    unschedule(kUpdatePositionKey);
    stopAllActions();
    const float y = getPositionY();
    runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::JumpBy::create(kFallSeconds, engine::Vec2(40.f, -y), 40.f, 1),
                                engine::RotateBy::create(kFallSeconds, 45.f)}),
         engine::CallFunc::create([this] { setThiefDead(); })}));
}

void Thief::onExit() {
    unschedule(kUpdatePositionKey);
    engine::Sprite::onExit();
}
