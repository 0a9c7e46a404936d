#pragma once

#include "autoplay/ScenePlayer.h"

// Once the torch is on, drags its beam onto the highest climbing thief (one still upright: a
// knocked-off thief tumbles) and taps it, again and again until it falls. At a limited pace every
// press is a stroke along with the thief, starting on it.
class ClimbPlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "ClimbLayer"; }
    void play(engine::Node* layer, Hand& hand) override;

private:
    static void followThief(const engine::Node* torch, const engine::Node* thief, Hand& hand);
};
