#pragma once

#include <string>

#include "Component/ENotifyUpdateEnergyType.h"
#include "Component/ParticleRecipe.h"
#include "Component/RunnerLook.h"
#include "Component/TouchLayerDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class Action;
class ProgressBar;
}  // namespace engine

// The police dog of the chase: an endless running cycle with dust and its looping sound, one jump at
// a time on a tap, and the race's health model (three points, an energy bar in steps of 50, food
// streaks that refill or push forward, a blink of invulnerability after every bump). While the dead
// flag is set the dog is inactive: taps do not make it jump and bumps cost no energy.
class DogSprite : public engine::Sprite, public TouchLayerDelegate {
public:
    static constexpr int kJumpActionTag = 100;
    static constexpr int kRunActionTag = 200;
    static constexpr int kBlinkActionTag = 5555;
    static constexpr int kSpeedBurstTag = 9999;
    static constexpr int kMaxHealth = 3;
    // How high a jump lifts the dog, in its parent's units.
    static constexpr float kJumpHeight = 150.f;

    // Null when the picture cannot be loaded.
    static DogSprite* create(const std::string& fileName);
    const char* getClassName() const override { return "DogSprite"; }

    // The jump.
    void touchDidBegan() override;
    // The race's energy bar; not retained, it belongs to the race scene.
    virtual engine::ProgressBar* getEnergyProgress() const { return m_pEnergyProgress; }
    virtual void setEnergyProgress(engine::ProgressBar* bar) { m_pEnergyProgress = bar; }
    virtual bool getIsDead() const { return m_bIsDead; }
    virtual void setIsDead(bool dead) { m_bIsDead = dead; }

    // An invisible 60 x 100 box at (50, 30) whose place defines the bump rectangle.
    void initCollisionRect();
    // The collision box in the parent's coordinates (its size unscaled); also kept.
    engine::Rect getBumpRect();

    void startRunAnimation();
    // The dust effect (made on first use) and the looping running sound go together.
    void showDust();
    void hideDust();
    void sitDown();
    // Back to 3 points and 100 percent, alive, with a 1 s blink.
    void reset();

    bool isDead() const { return m_bIsDead; }
    void setDead() { setIsDead(true); }
    void setAlive() { setIsDead(false); }

    // One food item eaten; five within 0.5 s of the first make a streak.
    void addEnergy();
    // Ran into an obstacle.
    void onBump();
    void _postUpdateEnergy(ENotifyUpdateEnergyType type);
    void resetEnergy() { m_iFoodCount = 0; }

    // The race calls these from its own pause and resume; the dog runs on under a dialog, so they
    // deliberately leave its timers and actions alone (they hide Node::pause and Node::resume).
    void pause() {}
    void resume() {}

    // The energy shown by the bar, in percent, and the health points left.
    int getPercent() const { return m_iPercent; }
    int getHealth() const { return m_iHealth; }

    void onExit() override;
    ~DogSprite() override;

protected:
    DogSprite();

private:
    void postNotify(const char* name);

    engine::Node* m_pCollisionRect = nullptr;
    engine::Rect m_bumpRect;
    int m_iHealth = kMaxHealth;
    int m_iFoodCount = 0;
    engine::ProgressBar* m_pEnergyProgress = nullptr;
    bool m_bIsDead = false;
    int m_iPercent = 100;
    RunnerLook m_look;
    // Retained; made on the first jump.
    engine::Action* m_pJump = nullptr;
    engine::Action* m_pJumpLegs = nullptr;
    ParticleRecipe m_energyLost;
    ParticleRecipe m_speedBurst;
};
