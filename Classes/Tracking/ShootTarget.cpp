/*
 * One animal that slides out from its tree, waits and slides back, or goes early when hit. The
 * type picks the picture and both moves from lookOf, while chance decides whether it is a friend.
 * appear queues the whole visit as one sequence ending in disAppear, which marks the animal dead,
 * and ShootLayer drops dead animals from its list.
 */
#include "Tracking/ShootTarget.h"

#include <cstdio>
#include <cstdlib>

#include "Shell/SoundUtil.h"
#include "Tracking/ShootTargetDelegate.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kDisappearSound = "30_deerappear.mp3";
constexpr float kShowSeconds = 0.75f;
constexpr float kStaySeconds = 0.35f;
constexpr float kHideSeconds = 0.35f;

struct TargetLook {
    const char* pictureFormat;
    engine::Vec2 appearMove;
    engine::Vec2 hideMove;
};

// Null for a type that is neither of the two.
const TargetLook* lookOf(ETargetType type) {
    // Rightward peeks use the _l pictures and leftward ones the _r. Each hide move is the exact
    // reverse of its appear move, so a full visit ends where it began.
    static const TargetLook kPeekRight{"Content/FindDeer/animal_%d_l.png", engine::Vec2(121.f, 17.f),
                                       engine::Vec2(-121.f, -17.f)};
    static const TargetLook kPeekLeft{"Content/FindDeer/animal_%d_r.png", engine::Vec2(-130.f, 40.f),
                                      engine::Vec2(130.f, -40.f)};
    switch (type) {
        case kTargetTypePeekRight:
            return &kPeekRight;
        case kTargetTypePeekLeft:
            return &kPeekLeft;
    }
    return nullptr;
}

}  // namespace

engine::Vec2 ShootTarget::getAppearMove(ETargetType type) {
    const TargetLook* look = lookOf(type);
    return look ? look->appearMove : engine::Vec2();
}

ShootTarget* ShootTarget::createWithType(ETargetType type) {
    auto* target = new ShootTarget();
    if (!target->initWithType(type)) {
        target->release();
        return nullptr;
    }
    target->autorelease();
    return target;
}

bool ShootTarget::initWithType(ETargetType type) {
    // Both draws happen for every target, so the random sequence does not depend on who is a friend.
    m_bFriend = lrand48() % 10 > 4;
    const long pictureDraw = lrand48();
    // A first draw ending in 5 to 9 makes a friend, which is half of them. Its picture is 1 or 2:
    // a second draw of 12 gives 12 % 2 + 1 = 1. An animal to find uses picture 0.
    const int pictureNumber = m_bFriend ? static_cast<int>(pictureDraw % 2) + 1 : 0;

    const TargetLook* look = lookOf(type);
    if (!look) {
        engine::log("ShootTarget: unknown target type %d", static_cast<int>(type));
        return false;
    }
    m_eType = type;
    char picture[64];
    std::snprintf(picture, sizeof(picture), look->pictureFormat, pictureNumber);
    return initWithFile(picture);
}

void ShootTarget::appear(float delay) {
    // lookOf cannot return null here, since initWithType refuses a type without a look.
    const engine::Vec2 move = lookOf(m_eType)->appearMove;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Spawn::create(
            {engine::FadeIn::create(kShowSeconds), engine::MoveBy::create(kShowSeconds, move)}),
        engine::DelayTime::create(kStaySeconds),
        engine::CallFunc::create([this] { disAppear(); }),
    }));
    // Sent at once, before the delay has run, while the animal is still at its starting place.
    if (m_pDelegate) m_pDelegate->onTargetDidShow(this);
}

void ShootTarget::disAppear() {
    SoundUtil::getInstance()->playSound(kDisappearSound);
    // Must precede the new move: it ends a peek still under way and removes the queued call that
    // would hide the animal a second time.
    stopAllActions();
    setDead();
    const engine::Vec2 move = lookOf(m_eType)->hideMove;
    runAction(engine::Spawn::create(
        {engine::FadeOut::create(kHideSeconds), engine::MoveBy::create(kHideSeconds, move)}));
}

bool ShootTarget::isOnShoot(const engine::Vec2& point) const {
    // disAppear marks the animal dead as hiding begins, so one sliding back can no longer be hit.
    if (m_iRoleStatus != kRoleStatusLive) return false;
    const engine::Vec2 local = convertToNodeSpace(point);
    const engine::Size& size = getContentSize();
    const engine::Rect area(0.f, 0.f, size.width * getScaleX(), size.height * getScaleY());
    return area.containsPoint(local);
}
