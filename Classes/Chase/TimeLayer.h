#pragma once

#include <vector>

#include "Component/CountdownPanel.h"
#include "Component/ParticleRecipe.h"
#include "engine/nodes/Layer.h"

namespace engine {
class ProgressBar;
class Sprite;
}  // namespace engine

// The climbing-thief game's countdown: a vertical bar that empties from 100 to 0 percent and then
// posts "onTimesUpNotify", beside a column of five stars of which one fills on every
// "onAddScoreNotify" (observed while on the stage); the fifth posts "ShowNextNotice".
class TimeLayer : public engine::Layer {
public:
    static constexpr int kMaxScore = 5;
    static constexpr int kFrameTag = 100;
    static constexpr int kCoverTag = 102;

    static TimeLayer* createone();
    ~TimeLayer() override;
    bool init() override;
    const char* getClassName() const override { return "TimeLayer"; }

    void initUI();
    // Restarts the countdown from 100 percent, also while one runs.
    void start(float seconds);
    void timesUp();
    void addScore();
    // Freezes the bar where it stands; no "onTimesUpNotify" follows.
    void stopTimer();
    // The layer's own timers and actions and the bar's.
    void pause();
    void resume();
    int getCurrentScore() const { return m_iCurrentScore; }
    float getTime() const { return m_fTime; }
    void setTime(float seconds) { m_fTime = seconds; }

    void onEnter() override;
    void onExit() override;

    engine::ProgressBar* getTimeBar() const { return m_pTimeBar; }
    const std::vector<engine::Sprite*>& getStars() const { return m_vStars; }

private:
    TimeLayer() = default;

    engine::ProgressBar* m_pTimeBar = nullptr;
    ParticleRecipe m_starSparkle{CountdownPanel::kStarParticleFile};
    std::vector<engine::Sprite*> m_vStars;  // retained, index 0 at the bottom
    int m_iCurrentScore = 0;
    float m_fTime = 0.f;
};
