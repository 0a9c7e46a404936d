#pragma once

#include <vector>

#include "Chase/ThiefDelegate.h"
#include "Shell/ButtonsDelegate.h"
#include "Shell/GameLayerBase.h"
#include "Tracking/GameOverBoardDelegate.h"

class ButtonsLayer;
class Thief;
class TimeLayer;

namespace engine {
class ClippingNode;
class LayerColor;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The climbing-thief game: the street lights flicker and go out, the screen turns dark but for a
// torch beam the player drags about, and a thief starts up the wall every 8 s. Four taps on a thief
// inside the beam knock it off; five knocked off within the 80 s countdown win and reveal next,
// otherwise the game-over board offers to play again (a fresh scene) or to go on to the race.
class ClimbLayer : public GameLayerBase,
                   public ButtonsDelegate,
                   public ThiefDelegate,
                   public GameOverBoardDelegate {
public:
    // Before the torch is on, while playing, after play has ended.
    enum State : int { kStateDark = 0, kStatePlaying = 1, kStateOver = 2 };

    static constexpr float kGameSeconds = 80.f;
    static constexpr float kSpawnSeconds = 8.f;
    static constexpr float kCheckSeconds = 1.f;
    static constexpr int kWinScore = 5;
    static constexpr int kTouchPriority = 10;
    static constexpr int kButtonsZOrder = 4;
    static constexpr int kBoardZOrder = 3;
    static constexpr int kThiefZOrder = 100;
    static constexpr int kForegroundZOrder = 200;

    // A new scene holding a new layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null when the background picture cannot be loaded.
    static ClimbLayer* create();

    const char* getClassName() const override { return "ClimbLayer"; }
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Single touches at kTouchPriority, swallowed when claimed.
    void registerWithTouchDispatcher() override;
    // While playing: hits the oldest climbing thief under the finger and inside the beam, and claims
    // the touch so that its moves drag the torch.
    bool onTouchBegan(engine::Touch* touch) override;
    // Drags the torch by the finger's motion, as long as its centre stays on the screen.
    void onTouchMoved(engine::Touch* touch) override;

    // The time bar and the climbing thieves stop and go on with the scene.
    void onPause() override;
    void onResume() override;

    void onButtonClicked(engine::Node* node) override;
    void onTargetShoot(engine::Sprite* target) override;
    // Play again (a fresh scene) or go on to the race.
    void didClickItem(int index) override;

    // The darkness and the torch over the scene.
    void _initMask();
    // The end of the flicker: the lights are out, the countdown and the thieves start.
    void startGame();
    // One new thief at the foot of the wall.
    void randomCreateTarget();
    // Switches the crawl loop and drops fallen and escaped thieves.
    void checkThief();
    bool isLightOnThief(Thief* thief) const;
    // The torch comes on; taps count from now on.
    void playLightFocusSound();
    // End of play: a win with five stars, otherwise the game-over board.
    void onTimesupNotify();

    // The parts, for tests.
    int getState() const { return m_iState; }
    // Oldest first.
    const std::vector<Thief*>& getThieves() const { return m_vThieves; }
    TimeLayer* getTimeLayer() const { return m_pTimeLayer; }
    ButtonsLayer* getButtonsLayer() const { return m_pButtons; }
    engine::Sprite* getBackground() const { return m_pBg; }
    engine::ClippingNode* getClipper() const { return m_pClipper; }
    engine::LayerColor* getDarkness() const { return m_pDarkness; }
    engine::Sprite* getTorch() const { return m_pTorch; }
    engine::Sprite* getTorchStencil() const { return m_pStencil; }

private:
    ClimbLayer() = default;

    void _nextScene();
    void _removeAllThieves();

    ButtonsLayer* m_pButtons = nullptr;
    TimeLayer* m_pTimeLayer = nullptr;
    engine::ClippingNode* m_pClipper = nullptr;
    engine::LayerColor* m_pDarkness = nullptr;
    engine::Sprite* m_pTorch = nullptr;
    engine::Sprite* m_pStencil = nullptr;
    // Not owned: the background holds them.
    std::vector<Thief*> m_vThieves;
    int m_iState = kStateDark;
};
