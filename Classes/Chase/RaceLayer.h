#pragma once

#include <vector>

#include "Chase/RaceRoad.h"
#include "Chase/ResumeLayerDelegate.h"
#include "Shell/ButtonsDelegate.h"
#include "Shell/GameLayerBase.h"

class ButtonsLayer;
class DogSprite;
class ResumeLayer;
class ThiefSprite;
class TouchLayer;

namespace engine {
class Label;
class MenuItem;
class ProgressBar;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The dog race: the dog runs after five thieves along an endlessly scrolling road. A tap anywhere
// makes it jump; obstacles cost energy and shake the screen; a row of food eaten without a break
// refills energy or pushes the dog on. Each thief the dog touches is caught and scored, and the next
// one runs in; after the fifth the road stops and next leads on. When the energy runs out the revive
// panel takes over while the road keeps scrolling.
class RaceLayer : public GameLayerBase, public ButtonsDelegate, public ResumeLayerDelegate {
public:
    static constexpr int kThiefCount = 5;
    static constexpr int kTouchPriority = 10;
    static constexpr int kButtonsZOrder = 5;
    static constexpr int kResumeZOrder = 4;
    static constexpr float kRoadSpeed = 10.f;

    // A new scene holding a new race layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null when the background or a runner's picture is missing.
    static RaceLayer* create();
    ~RaceLayer() override;

    const char* getClassName() const override { return "RaceLayer"; }
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Single touches at kTouchPriority, swallowed; the touch layer has already shown them to the dog.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // The scene base's pause (resume), then the dog's.
    void onPause() override;
    void onResume() override;

    void onButtonClicked(engine::Node* node) override;
    void onResumedItemClicked(engine::MenuItem* item) override;

    // Eats the first uneaten item that meets the dog, at most one a frame.
    void isCollisionWithFood(const std::vector<engine::Sprite*>& foods);

    // The parts, for tests; the pictureless ones may be null.
    ButtonsLayer* getButtonsLayer() const { return m_pButtons; }
    ResumeLayer* getResumeLayer() const { return m_pResumeLayer; }
    TouchLayer* getTouchLayer() const { return m_pTouchLayer; }
    const RaceRoad& getRoad() const { return m_road; }
    DogSprite* getDog() const { return m_pDog; }
    ThiefSprite* getThief() const { return m_pThief; }
    engine::ProgressBar* getEnergyBar() const { return m_pEnergyBar; }
    const std::vector<engine::Sprite*>& getStars() const { return m_vStars; }
    engine::Sprite* getTapHint() const { return m_pTapHint; }
    engine::Label* getScoreLabel() const { return m_pScoreLabel; }
    bool isStarted() const { return m_bStarted; }
    int getThievesLeft() const { return m_iThievesLeft; }
    int getScoreCount() const { return m_iScoreCount; }

private:
    RaceLayer() = default;

    // A copy of the background behind the layer's own, grown by the shake's reach on every side.
    void _initShakeCover();
    void _initRunners();
    void _initEnergyBar();
    // Where the top of the dog's picture gets to at the peak of a jump, in this layer's coordinates.
    float _highestJumpTop() const;
    void _initScore();
    void _showTapScreen();
    void _hideTapScreen();
    void _startGame();
    void _updateRoad();
    void _updateAABB();
    // The dog touched the thief; true when it was the last one.
    bool _catchThief();
    void _addScore();
    void _setScore();
    void _nextThief();
    void _onShakeScreenNotify();
    void _onDogDeadNotify();
    void _showRestartLayer();
    void _resumeGame(engine::MenuItem* item);
    void _nextScene();

    ButtonsLayer* m_pButtons = nullptr;
    // Retained: the panel removes itself after a revival.
    ResumeLayer* m_pResumeLayer = nullptr;
    TouchLayer* m_pTouchLayer = nullptr;
    RaceRoad m_road;
    DogSprite* m_pDog = nullptr;
    ThiefSprite* m_pThief = nullptr;
    float m_fRoadSpeed = kRoadSpeed;
    engine::ProgressBar* m_pEnergyBar = nullptr;
    engine::Sprite* m_pEnergyFrame = nullptr;
    bool m_bStarted = false;
    // The energy bar stands on the road at the bottom (screens too wide for it above the jump).
    bool m_bEnergyBarOnRoad = false;
    int m_iThievesLeft = kThiefCount;
    // Retained, the score row from left to right.
    std::vector<engine::Sprite*> m_vStars;
    int m_iScoreCount = 0;
    engine::Sprite* m_pTapHint = nullptr;
    engine::Label* m_pScoreLabel = nullptr;
};
