#pragma once

#include <vector>

#include "Component/CountdownPanel.h"
#include "Component/ParticleRecipe.h"
#include "engine/nodes/Layer.h"

class ShootTimeLayerDelegate;

namespace engine {
class ProgressBar;
class Sprite;
}  // namespace engine

// The find-the-animal game's side bar: a vertical time bar that drains from the top over a countdown
// (a penalty takes 5 s off what is left) and a column of five stars that fill one by one. It tells
// its delegate when time runs out and when the fifth star is earned.
class ShootTimeLayer : public engine::Layer {
public:
    static constexpr int kMaxScore = 5;
    static constexpr int kFrameTag = 100;
    static constexpr int kOverlayTag = 102;
    static constexpr float kPenaltySeconds = 5.f;

    static ShootTimeLayer* createone();
    ~ShootTimeLayer() override;
    bool init() override;
    const char* getClassName() const override { return "ShootTimeLayer"; }

    void initUI();
    // Runs the bar from 100 to 0 percent over `seconds`, then timesUp; also restarts a running one.
    void start(float seconds);
    // Takes kPenaltySeconds off the time left, ending the countdown at once when no more is left.
    // The argument is not used.
    void subTime(float seconds);
    // Stops the countdown and clears the stars; the bar keeps its fill until the next start.
    void resetTimer();
    void resetScore();
    // One more star, with a sparkle, up to kMaxScore.
    void addScore();
    // The layer's own timers and actions and the bar's; a countdown started meanwhile waits too.
    void pause();
    void resume();
    // Not owned; null for none.
    void setDelegate(ShootTimeLayerDelegate* delegate);
    void timesUp();

    // The length of the countdown begun by the last start.
    virtual float getTime() const { return m_fTime; }
    virtual void setTime(float seconds) { m_fTime = seconds; }

    int getScore() const { return m_iScore; }
    engine::ProgressBar* getTimeBar() const { return m_pTimeBar; }
    // Bottom star first.
    const std::vector<engine::Sprite*>& getStars() const { return m_vStars; }

private:
    ShootTimeLayer() = default;

    // Drains the bar from `fromPercent` to 0 over `seconds`, then timesUp.
    void runCountdown(float seconds, float fromPercent);
    void clearStars();

    engine::ProgressBar* m_pTimeBar = nullptr;
    ParticleRecipe m_starSparkle{CountdownPanel::kStarParticleFile};
    std::vector<engine::Sprite*> m_vStars;  // retained
    int m_iScore = 0;
    float m_fTime = 0.f;
    bool m_bPaused = false;
    ShootTimeLayerDelegate* m_pDelegate = nullptr;
};
