#pragma once

#include "autoplay/ScenePlayer.h"

// Presses Play on the home screen once it is shown.
class HomePlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "HomeScene"; }
    void play(engine::Node* layer, Hand& hand) override;
};
