#include "Component/ThiefSprite.h"

#include "Component/VornVisibleRect.h"
#include "engine/actions/JumpBy.h"
#include "engine/base/Ref.h"

namespace {

const RunnerLook::Style kLook{"Content/thiefRun/target_%d.png", 10, 0.06f, "Particle/thiefDust.plist",
                              engine::Vec2(60.f, 20.f)};
// Strings made once: every hop passes them, and names this long do not fit inside a short string.
const std::string kJumpFrame = "Content/thiefRun/target_10.png";
const std::string kLandTimer = "startRunAnimation";
constexpr const char* kAppearTimer = "scheduAppear";

}  // namespace

ThiefSprite::ThiefSprite() : m_look(kLook) {}

ThiefSprite::~ThiefSprite() {
    engine::safeRelease(m_pJump);
}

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
    // Each hop runs the same action again, from its start as a new one would; it is made anew only for
    // another scale, or if it still runs somewhere.
    if (!m_pJump || m_pJump->getTarget() || m_fJumpScale != scale) {
        engine::Action* jump = engine::JumpBy::create(0.5f * scale, engine::Vec2(), 80.f * scale, 1);
        jump->setTag(kJumpActionTag);
        engine::assignRetained(m_pJump, jump);
        m_fJumpScale = scale;
    }
    runAction(m_pJump);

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
