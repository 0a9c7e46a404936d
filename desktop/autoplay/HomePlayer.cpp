#include "desktop/autoplay/HomePlayer.h"

#include "Shell/HomeScene.h"
#include "desktop/autoplay/Hand.h"
#include "desktop/autoplay/SceneReader.h"

void HomePlayer::play(engine::Node* layer, Hand& hand) {
    if (engine::Node* play = SceneReader::findShown(layer, "MenuItemSprite", HomeScene::kTagPlay)) {
        hand.tap(SceneReader::centre(play));
    }
    // Play breathes and the menu may be covered a moment: look again a little later.
    hand.wait(30);
}
