#include "autoplay/HomePlayer.h"

#include "Shell/HomeScene.h"
#include "autoplay/Hand.h"
#include "autoplay/SceneReader.h"
#include "engine/nodes/MenuItem.h"

void HomePlayer::play(engine::Node* layer, Hand& hand) {
    // The scene's own button: the picture one, or the captioned stand-in when the picture is missing.
    auto* home = dynamic_cast<HomeScene*>(layer);
    engine::Node* play = home ? home->getPlayButton() : nullptr;
    if (play && SceneReader::isShown(play)) hand.press(play, "the Play button");
    // Play breathes and the menu may be covered a moment: look again a little later.
    hand.wait(30);
}
