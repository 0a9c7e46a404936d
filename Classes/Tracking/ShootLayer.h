#pragma once

#include <vector>

#include "Shell/ButtonsDelegate.h"
#include "Shell/GameLayerBase.h"
#include "Tracking/GameOverBoardDelegate.h"
#include "Tracking/ShootTargetDelegate.h"
#include "Tracking/ShootTimeLayerDelegate.h"

class ButtonsLayer;
class ShootTarget;
class ShootTimeLayer;

namespace engine {
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The find-the-animal game: animals peek out from behind two trees, one every 3 s. Tapping an animal
// to find earns a star, tapping a friend costs 5 s of the 60 s countdown. Five stars win and the
// climbing scene follows a second later; when time runs out first, the game-over board offers to
// play again in place or to go on. Until the first find of the process, a hand points at each
// animal to find as it comes out.
class ShootLayer : public GameLayerBase,
                   public ButtonsDelegate,
                   public ShootTargetDelegate,
                   public ShootTimeLayerDelegate,
                   public GameOverBoardDelegate {
public:
    static constexpr float kGameSeconds = 60.f;
    static constexpr float kSpawnSeconds = 3.f;
    static constexpr float kPenaltySeconds = 5.f;
    static constexpr int kTouchPriority = 10;
    static constexpr int kButtonsZOrder = 4;
    static constexpr int kBoardZOrder = 3;
    static constexpr int kHandZOrder = 100;
    static constexpr int kFrontTreeZOrder = 10;
    static constexpr int kTargetZOrder = -10;

    // A new scene holding a new layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null if initialisation fails.
    static ShootLayer* create();
    ~ShootLayer() override;

    const char* getClassName() const override { return "ShootLayer"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // Single touches at kTouchPriority, swallowed when claimed.
    void registerWithTouchDispatcher() override;
    // Claims every touch and hits every live animal under the finger.
    bool onTouchBegan(engine::Touch* touch) override;

    // The time bar stops and goes on with the scene.
    void onPause() override;
    void onResume() override;

    // The bar's buttons do their own work here.
    void onButtonClicked(engine::Node* node) override;
    // The hand hint.
    void onTargetDidShow(engine::Sprite* target) override;
    // Play again in place, or go on.
    void didClickItem(int index) override;
    void onTimesUp() override;
    void onGameComplete() override;

    // One new animal behind a tree, at a random place with a random start delay; the spawning timer
    // calls it every kSpawnSeconds.
    void randomCreateTarget();

    // The parts, for tests.
    ButtonsLayer* getButtonsLayer() const { return m_pButtons; }
    ShootTimeLayer* getTimeLayer() const { return m_pTimeLayer; }
    engine::Sprite* getBackground() const { return m_pBg; }
    engine::Sprite* getTree() const { return m_pTree; }
    engine::Sprite* getFrontTree() const { return m_pFrontTree; }
    // Oldest first; dead ones linger until the next touch or spawn.
    const std::vector<ShootTarget*>& getTargets() const { return m_vTargets; }

private:
    ShootLayer() = default;

    void _startUIAnimation();
    void _startGame();
    void _checkTargetArray();
    void _showGameOverBoard();
    void _gameComplete();
    void _restart();
    void _nextScene();
    void _startSpawning();

    ButtonsLayer* m_pButtons = nullptr;
    ShootTimeLayer* m_pTimeLayer = nullptr;
    engine::Sprite* m_pTree = nullptr;
    engine::Sprite* m_pFrontTree = nullptr;
    // Both retained while listed.
    std::vector<ShootTarget*> m_vTargets;
    std::vector<ShootTarget*> m_vDeadTargets;
};
