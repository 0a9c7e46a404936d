#pragma once

#include <string>

#include "Component/RunnerLook.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

// The fleeing thief of the chase: an endless running cycle with dust, a hop over obstacles scaled to
// the screen, and a slide in from the right edge that stops short of x = 650.
class ThiefSprite : public engine::Sprite {
public:
    static constexpr int kJumpActionTag = 100;
    static constexpr int kRunActionTag = 200;
    static constexpr float kAppearStopX = 650.f;

    // Null when the picture cannot be loaded.
    static ThiefSprite* create(const std::string& fileName);
    const char* getClassName() const override { return "ThiefSprite"; }

    // The hop; the race calls it when an obstacle touches the bump rectangle.
    virtual void touchDidBegan();
    // The caught flag, set by the race when the dog catches this thief.
    virtual bool getIsDead() const { return m_bIsDead; }
    virtual void setIsDead(bool dead) { m_bIsDead = dead; }

    // The point (50, 0) of the thief in the parent's coordinates, with the unscaled content size;
    // also kept.
    engine::Rect getBumpRect();

    void startRunAnimation();
    void showDust();
    void hideDust();
    // Slides left one unit a frame until x is below 650.
    void appear();
    void scheduAppear(float dt);
    // Stops the slide; `appear` starts it again (it hides Node::pause on purpose).
    void pause();

    void onExit() override;
    ~ThiefSprite() override;

protected:
    ThiefSprite();

private:
    engine::Rect m_bumpRect;
    RunnerLook m_look;
    engine::Action* m_pJump = nullptr;  // retained; made on the first hop
    float m_fJumpScale = 0.f;           // the scale it was made for
    bool m_bIsDead = false;
};
