#pragma once

#include "Shell/GameLayerBase.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Ref;
class Scene;
}  // namespace engine

// The title screen: a large Play button that starts the chain of mini-games, the sound switch at
// the lower left and more games at the lower right. The back key asks whether to quit the game.
class HomeScene : public GameLayerBase {
public:
    static constexpr int kTagPlay = 10;
    static constexpr int kTagSound = 11;
    static constexpr int kTagMoreGames = 12;

    // A new scene holding a new home layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null if initialisation fails.
    static HomeScene* create();

    const char* getClassName() const override { return "HomeScene"; }
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // The quit question; the music goes on meanwhile.
    void keyBackClicked() override;
    // "Stay": nothing to undo.
    void onNegativeClick(void* userData) override;
    // "Quit": the host hears that the session ends, then the game closes.
    void onPositiveClick(void* userData) override;

    void onBtnClicked(engine::Ref* sender);
    // Flips the stored switch and shows it on the sound button.
    void switchSoundOn();

    // The buttons, for tests; null where a picture was missing, but Play always has one.
    engine::MenuItem* getPlayButton() const { return m_pPlay; }
    engine::MenuItemSprite* getSoundButton() const { return m_pSound; }
    engine::MenuItemSprite* getMoreGamesButton() const { return m_pMoreGames; }
    engine::Menu* getMenu() const { return m_pMenu; }

private:
    HomeScene() = default;
    engine::MenuItemSprite* makeButton(const char* file, int tag);
    // Without its picture Play is a bare captioned button: the child must still be able to start.
    engine::MenuItem* makePlayButton();
    void _startPlayAnimation();
    // Play's breathing, for as long as the scene is on the stage.
    void buttonAnimation(engine::Node* node);

    engine::MenuItem* m_pPlay = nullptr;
    engine::MenuItemSprite* m_pSound = nullptr;
    engine::MenuItemSprite* m_pMoreGames = nullptr;
    engine::Menu* m_pMenu = nullptr;
};
