#pragma once

#include "engine/nodes/Layer.h"

class ResumeLayerDelegate;

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItem;
class ProgressBar;
}  // namespace engine

// The race's revive panel, laid over the race when the dog dies. Showing it uses up a life. With
// lives left it shows how many and lets the player revive the dog after a circular countdown that
// grows with every revival of the race (0, 10, 15, 20 s); with none left it shows the game-over
// picture and goes home after 2 s. Lives and waits live in the key-value store, shared with the race.
class ResumeLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -126;
    static constexpr int kVeilTag = 1234;
    static constexpr int kReviveButtonTag = 200;

    static ResumeLayer* createone();
    bool init() override;
    const char* getClassName() const override { return "ResumeLayer"; }

    // Not owned; null for none.
    void setDelegate(ResumeLayerDelegate* delegate) { m_pDelegate = delegate; }
    // Adds the panel to `node` at the panel's own z-order.
    void showInNode(engine::Node* node);
    void initUI();

    // Registration for touches (at kTouchPriority, not swallowing) follows the stage as for any layer.
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // The parts, for the race and its tests; null on the game-over panel.
    engine::Menu* getReviveMenu() const { return m_pReviveMenu; }
    engine::MenuItem* getReviveButton() const { return m_pReviveButton; }
    engine::ProgressBar* getCountdown() const { return m_pCountdown; }
    engine::Label* getLivesLabel() const { return m_pLivesLabel; }
    bool isFirstTouchPending() const { return m_bFirstTouch; }

private:
    ResumeLayer() = default;

    void _enableDogMenu();
    void _restartGame(engine::MenuItem* item);
    void _callBackToHomeScene(float dt);

    void _buildGameOver(engine::LayerColor* veil);
    void _buildReviveButton(engine::LayerColor* veil);
    void _buildCountdown();
    void _buildLives(engine::LayerColor* veil, int lives);

    ResumeLayerDelegate* m_pDelegate = nullptr;
    engine::Menu* m_pReviveMenu = nullptr;
    engine::Label* m_pLivesLabel = nullptr;
    engine::ProgressBar* m_pCountdown = nullptr;
    engine::MenuItem* m_pReviveButton = nullptr;
    bool m_bFirstTouch = true;
    // Set by the first revival: the button stays live while the panel slides away.
    bool m_bRevived = false;
};
