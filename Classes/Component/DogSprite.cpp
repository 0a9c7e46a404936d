/*
 * Drives the chase dog from three inputs: a tap starts a jump, food builds streaks, and a bump
 * costs health. Running actions double as state: the jump tag refuses a second jump in the air,
 * and the blink tag makes further bumps count for nothing. Health and the bar's percentage are
 * separate counters stepped side by side, so a change to one path must keep the other in line. A
 * death is flagged before it is announced, and the energy code relies on that order.
 */
#include "Component/DogSprite.h"

#include "Component/RunnerLook.h"
#include "Shell/MusicDefine.h"
#include "Shell/NotifyNames.h"
#include "Shell/SoundUtil.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"

namespace {

constexpr const char* kSeatedPicture = "Content/run/role.png";
const RunnerLook::Style kLook{"Content/dogRun/role_%d.png", 10, 0.06f, "Particle/dust.plist",
                              engine::Vec2(50.f, 40.f)};
// Three frames of 0.1 s take 0.3 s of the 0.75 s flight, so the legs are done well before the next
// take-off wants their action again.
constexpr const char* kJumpFrames[] = {"Content/dogRun/role_5.png", "Content/dogRun/role_6.png",
                                       "Content/dogRun/role_1.png"};
// Shown at the take-off; a string made once, as every jump passes it.
const std::string kTakeOffFrame = kJumpFrames[2];
constexpr float kJumpFrameDelay = 0.1f;
constexpr float kJumpDuration = 0.75f;

constexpr const char* kEnergyLostParticle = "Particle/progressLost.plist";
constexpr const char* kSpeedBurstParticle = "Particle/dogBurn.plist";

// Health of 3, 2 and 1 goes with 100, 50 and 0 percent, so the bar is already empty when the last
// point is lost.
constexpr int kPercentStep = 50;
constexpr const char* kPercentAssert = "m_iPercent can not large than 100.";
constexpr int kStreakLength = 5;
constexpr float kStreakWindow = 0.5f;
constexpr const char* kStreakTimer = "resetEnergy";

}  // namespace

DogSprite::DogSprite()
    : m_look(kLook), m_energyLost(kEnergyLostParticle), m_speedBurst(kSpeedBurstParticle) {}

DogSprite* DogSprite::create(const std::string& fileName) {
    auto* dog = new DogSprite();
    // The object is not autoreleased yet, so a failed load has to delete it directly.
    if (!dog->initWithFile(fileName)) {
        delete dog;
        return nullptr;
    }
    dog->initCollisionRect();
    dog->autorelease();
    return dog;
}

void DogSprite::initCollisionRect() {
    m_pCollisionRect = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 60.f, 100.f);
    m_pCollisionRect->setPosition(50.f, 30.f);
    addChild(m_pCollisionRect);
}

engine::Rect DogSprite::getBumpRect() {
    engine::Vec2 origin = m_pCollisionRect->convertToWorldSpace(engine::Vec2());
    // Going through world space carries the dog's position and current jump height into the
    // result; with no parent the origin stays in world coordinates.
    if (getParent()) origin = getParent()->convertToNodeSpace(origin);
    m_bumpRect = engine::Rect(origin, m_pCollisionRect->getContentSize());
    return m_bumpRect;
}

void DogSprite::startRunAnimation() {
    m_look.startRun(this, kRunActionTag);
}

DogSprite::~DogSprite() {
    engine::safeRelease(m_pJump);
    engine::safeRelease(m_pJumpLegs);
}

void DogSprite::touchDidBegan() {
    if (getActionByTag(kJumpActionTag) || m_bIsDead) return;

    // The running cycle changes the picture too, so it has to stop before the jump legs start.
    stopActionByTag(kRunActionTag);
    m_look.stopDust();

    // Each jump runs the same two actions again, from their start as new ones would; one still
    // running elsewhere is left alone and a new one made.
    if (!m_pJump || m_pJump->getTarget()) {
        // The zero offset brings the dog down where it took off, and the callback then resumes
        // running. The tag goes on the whole sequence, so it covers the flight up to the landing.
        engine::Action* jump = engine::Sequence::create({
            engine::JumpBy::create(kJumpDuration, engine::Vec2(), DogSprite::kJumpHeight, 1),
            engine::CallFunc::create([this] { startRunAnimation(); }),
        });
        jump->setTag(kJumpActionTag);
        engine::assignRetained(m_pJump, jump);
    }
    runAction(m_pJump);

    if (!m_pJumpLegs || m_pJumpLegs->getTarget()) {
        engine::Animation* legs = engine::Animation::create();
        for (const char* frame : kJumpFrames)
            legs->addSpriteFrameWithFileName(frame);
        legs->setDelayPerUnit(kJumpFrameDelay);
        engine::assignRetained(m_pJumpLegs, static_cast<engine::Action*>(engine::Animate::create(legs)));
    }
    runAction(m_pJumpLegs);

    setDisplayFrameWithFile(kTakeOffFrame);
}

void DogSprite::showDust() {
    m_look.showDust(this);
    SoundUtil::getInstance()->playLoopEffect(kSoundDogRunning);
}

void DogSprite::hideDust() {
    m_look.hideDust();
    SoundUtil::getInstance()->stopLoopEffect(kSoundDogRunning);
}

void DogSprite::sitDown() {
    setDisplayFrameWithFile(kSeatedPicture);
}

void DogSprite::reset() {
    // Counters and flag are restored even while a blink is running; only a second blink is
    // avoided.
    m_iPercent = 100;
    setIsDead(false);
    m_iHealth = kMaxHealth;
    if (getActionByTag(kBlinkActionTag)) return;
    setVisible(true);
    engine::Action* blink = engine::Blink::create(1.0f, 10);
    blink->setTag(kBlinkActionTag);
    runAction(blink);
}

void DogSprite::_postUpdateEnergy(ENotifyUpdateEnergyType type) {
    if (!m_pEnergyProgress) return;

    if (type == kNotifyUpdateEnergyAdd) {
        if (m_iPercent == 100) return;
        m_iPercent += kPercentStep;
        engine::logAssert(m_iPercent <= 100, kPercentAssert);
        m_pEnergyProgress->runAction(engine::ProgressTo::create(0.35f, static_cast<float>(m_iPercent)));
        SoundUtil::getInstance()->playEffect(kSoundEnergy);
    } else if (type == kNotifyUpdateEnergyLost) {
        // The fatal bump arrives with the dead flag already set and ends here, with no sparks and
        // no lost ground.
        if (m_bIsDead) return;
        if (m_iPercent != 0) {
            engine::logAssert(m_iPercent > 0, kPercentAssert);
            m_iPercent -= kPercentStep;
            // A refill still being animated would go on writing its own percentage over the drop.
            m_pEnergyProgress->stopAllActions();
            m_pEnergyProgress->setPercentage(static_cast<float>(m_iPercent));

            const engine::Size& size = m_pEnergyProgress->getContentSize();
            if (engine::ParticleSystem* sparks = m_energyLost.create()) {
                sparks->setPosVar(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
                sparks->setPosition(size.width * 0.5f, size.height * 0.5f);
                sparks->setAutoRemoveOnFinish(true);
                m_pEnergyProgress->addChild(sparks);
            }
            SoundUtil::getInstance()->playEffect(kSoundEnergy);
        }
        // Even with an empty bar a bump ends the speed burst and costs ground.
        removeChildByTag(kSpeedBurstTag);
        // From 151 the dog falls back to 131; at 150 or less it keeps its place.
        if (getPositionX() > 150.f) runAction(engine::MoveBy::create(0.25f, engine::Vec2(-20.f, 0.f)));
    }
}

void DogSprite::addEnergy() {
    // The first item of a streak starts the timer and later ones do not extend it: when it fires,
    // an unfinished count drops to zero.
    if (m_iFoodCount == 0) scheduleOnce([this](float) { resetEnergy(); }, kStreakWindow, kStreakTimer);
    if (++m_iFoodCount < kStreakLength) return;

    // A streak at 2 points gives 3 and moves the bar from 50 to 100; at 3 points it pushes the dog
    // forward instead.
    if (m_iHealth < kMaxHealth) {
        ++m_iHealth;
        _postUpdateEnergy(kNotifyUpdateEnergyAdd);
    } else {
        engine::log("getPositionX = %f", getPositionX());
        // From 499 the push ends at 599; from 500 on it is zero, though the burst still shows.
        const float push = getPositionX() < 500.f ? 100.f : 0.f;
        runAction(engine::MoveBy::create(0.15f, engine::Vec2(push, 0.f)));
        if (auto* burst = dynamic_cast<engine::ParticleSystem*>(getChildByTag(kSpeedBurstTag))) {
            // Out-of-range variances on purpose: every channel clamps to a random extreme.
            const engine::Color4F wild(255.f, 255.f, 255.f, 0.f);
            burst->setStartColorVar(wild);
            burst->setEndColorVar(wild);
        } else if ((burst = m_speedBurst.create())) {
            burst->setPosition(210.f, 100.f);
            addChild(burst, 0, kSpeedBurstTag);
        }
    }
    m_iFoodCount = 0;
}

void DogSprite::onBump() {
    if (getActionByTag(kBlinkActionTag)) return;

    // An observer may take the dog off the stage while it posts; it must live to the end of this.
    retain();
    SoundUtil::getInstance()->playEffect(kSoundDogCrash);
    --m_iHealth;
    setVisible(true);
    engine::Action* blink = engine::Blink::create(0.5f, 5);
    blink->setTag(kBlinkActionTag);
    runAction(blink);

    // The flag is set first, so observers already find the dog dead and the energy update below
    // changes nothing.
    if (m_iHealth == 0) {
        setIsDead(true);
        postNotify(kNotifyDogDead);
    }
    postNotify(kNotifyShakeScreen);
    _postUpdateEnergy(kNotifyUpdateEnergyLost);
    release();
}

void DogSprite::postNotify(const char* name) {
    engine::log("PostNotify:%s", name);
    engine::NotificationCenter::getInstance()->postNotification(name);
}

void DogSprite::onExit() {
    // The loop belongs to the sound player, not to this node, so it would play on after the dog
    // has left.
    SoundUtil::getInstance()->stopLoopEffect(kSoundDogRunning);
    engine::Sprite::onExit();
}
