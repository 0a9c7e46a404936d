#pragma once

#include "desktop/autoplay/ScenePlayer.h"

// Once the torch is on, drags its beam onto the highest climbing thief (one still upright: a
// knocked-off thief tumbles) and taps it, again and again until it falls.
class ClimbPlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "ClimbLayer"; }
    void play(engine::Node* layer, Hand& hand) override;
};
