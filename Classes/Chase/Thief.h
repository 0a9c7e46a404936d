#pragma once

#include <string>

#include "Chase/EThiefStatus.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"

class ThiefDelegate;

namespace engine {
class Action;
}

// A thief climbing the wall in the climbing-thief game: it climbs 3 units a frame, can be hit above
// y = 250, escapes above y = 750, is knocked back by the second hit of the torch and falls off at the
// fourth. Where the screen shows only part of the wall (screens wider than 4:3), those heights and
// distances are taken within the rows shown, so a thief is as long in sight and within reach as on
// 4:3. It carries the touch interface but never registers it; the scene passes the hits on.
class Thief : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr float kClimbStep = 3.f;
    static constexpr float kEscapeHeight = 750.f;
    static constexpr float kHittableHeight = 250.f;
    static constexpr float kKnockBackDistance = 50.f;
    // For a thief made now: where it starts (the lowest row shown, 0 on 4:3), the height above which
    // it can be hit and the one above which it escapes (kHittableHeight and kEscapeHeight on 4:3).
    static float getStartHeight();
    static float getHittableHeight();
    static float getEscapeHeight();

    // Null when the picture cannot be loaded.
    static Thief* create(const std::string& fileName);
    ~Thief() override;
    const char* getClassName() const override { return "Thief"; }

    virtual EThiefStatus getSatus() const { return m_eStatus; }
    virtual void setSatus(EThiefStatus status) { m_eStatus = status; }

    // Runs a fresh climbing cycle and the upward movement (again after a knock-back).
    void start();
    void updatePosition(float dt);
    // One hit of the torch; counted only above the hittable height.
    void onHit();
    // The hop, tilt and drop to the parent's y = 0; the status turns 11 at its end.
    void onShootAnimation();
    void setThiefDead() { m_eStatus = kThiefStatusFallen; }
    void setThiefEscaped() { m_eStatus = kThiefStatusEscaped; }
    // Not owned; null for none.
    void setTargetDelegate(ThiefDelegate* delegate) { m_pDelegate = delegate; }
    int getHitCount() const { return m_iHitCount; }

    void onExit() override;
    // Never registered: the scene decides which thief a touch hits.
    bool onTouchBegan(engine::Touch* /*touch*/) override { return false; }

private:
    Thief() = default;
    // Builds the climbing cycle (retained) without running it.
    void initAnimation();

    EThiefStatus m_eStatus = kThiefStatusClimbing;
    ThiefDelegate* m_pDelegate = nullptr;
    engine::Action* m_pClimbAction = nullptr;
    int m_iHitCount = 0;
    // The layout the thief was made for: a scene keeps it even if the screen changes meanwhile.
    float m_fWallBottom = 0.f;
    float m_fWallScale = 1.f;
};
