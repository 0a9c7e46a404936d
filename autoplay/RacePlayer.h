#pragma once

#include <cstdint>

#include "autoplay/ScenePlayer.h"

// Taps to start the run, then taps to jump whenever an obstacle comes up to the dog, timed so that
// the dog is at the top of its jump above it; between obstacles it jumps into rows of food.
class RacePlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "RaceLayer"; }
    void reset() override { m_framesSinceJump = 1000; }
    void play(engine::Node* layer, Hand& hand) override;

private:
    int m_framesSinceJump = 1000;
};
