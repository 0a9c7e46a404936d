#pragma once

#include "engine/nodes/Layer.h"

class GameOverBoardDelegate;

namespace engine {
class Menu;
class MenuItem;
class Ref;
}  // namespace engine

// The board a timed mini-game shows when its time runs out: the screen dims, a board drops in from
// the top with a bounce and offers yes (play again, tag 100) and no (go on, tag 101). While it is up
// it takes every touch that reaches its priority, so the scene beneath gets none; menus (at -128)
// still work. A pressed button is reported to the delegate, then the board removes itself.
class GameOverBoard : public engine::Layer {
public:
    static constexpr int kTouchPriority = -127;
    static constexpr int kDimmerOpacity = 100;

    static GameOverBoard* createone();
    bool init() override;
    const char* getClassName() const override { return "GameOverBoard"; }

    void initUI();
    // Not owned; null for none.
    void setDelegate(GameOverBoardDelegate* delegate) { m_pDelegate = delegate; }
    // Adds the board to `node` at the board's own z-order.
    void showInNode(engine::Node* node);
    // Leaves the parent and stops everything running in the board.
    void disappear();
    // The buttons' callback: the delegate first, then disappear.
    void onItemClicked(engine::Ref* item);

    void onEnter() override;
    // Claims every touch; ends and cancellations need nothing.
    bool onTouchBegan(engine::Touch* touch) override;

    // The parts, for the scenes' tests.
    engine::Layer* getPanel() const { return m_pPanel; }
    engine::Menu* getMenu() const { return m_pMenu; }

private:
    GameOverBoard() = default;

    engine::MenuItem* makeButton(const char* file, int tag);

    GameOverBoardDelegate* m_pDelegate = nullptr;
    engine::Layer* m_pPanel = nullptr;
    engine::Menu* m_pMenu = nullptr;
};
