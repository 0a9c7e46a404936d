#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

class ShootTargetDelegate;

// Which way an animal slides out from behind its tree. Other values are refused by
// ShootTarget::createWithType.
enum ETargetType : int {
    kTargetTypePeekRight = 100,  // pictures "animal_%d_l.png"
    kTargetTypePeekLeft = 200,   // pictures "animal_%d_r.png"
};

// One animal of the find-the-animal game: it slides out from behind a tree, waits a moment and slides
// back. About half are friends that must not be tapped. It never registers for touches; its owner
// asks isOnShoot, which holds from creation until the animal starts to slide back.
class ShootTarget : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kRoleStatusLive = 10;
    static constexpr int kRoleStatusDead = 11;

    // Friend or not and the picture come from two lrand48 draws. Null for an unknown type or a
    // missing picture.
    static ShootTarget* createWithType(ETargetType type);
    // How far a target of `type` slides out of its hiding place when it appears; zero for an unknown type.
    static engine::Vec2 getAppearMove(ETargetType type);
    const char* getClassName() const override { return "ShootTarget"; }

    // Tells the delegate at once, then after `delay` fades in while sliding out, waits and disappears.
    void appear(float delay);
    // Stops any show where it stands, dies, and fades out while sliding back by the full move.
    void disAppear();
    void setDead() { m_iRoleStatus = kRoleStatusDead; }
    // `point` in world coordinates; only while live.
    bool isOnShoot(const engine::Vec2& point) const;

    bool isFriend() const { return m_bFriend; }
    ETargetType getType() const { return m_eType; }
    int getRoleStatus() const { return m_iRoleStatus; }
    // Not owned; null for none.
    void setTargetDelegate(ShootTargetDelegate* delegate) { m_pDelegate = delegate; }

    // Claims nothing: the scene does the hit test.
    bool onTouchBegan(engine::Touch* /*touch*/) override { return false; }

private:
    ShootTarget() = default;
    bool initWithType(ETargetType type);

    int m_iRoleStatus = kRoleStatusLive;
    ShootTargetDelegate* m_pDelegate = nullptr;
    bool m_bFriend = false;
    ETargetType m_eType = kTargetTypePeekRight;
};
