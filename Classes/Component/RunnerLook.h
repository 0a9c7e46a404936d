#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Action;
class ParticleSystem;
class Sprite;
}  // namespace engine

// What the chase's runners share on screen: an endless cycle of numbered running frames and a trail
// of dust that is made on first show and then only hidden, shown and restarted. The cycle too is made
// once and run again each time, so a restart makes nothing.
class RunnerLook {
public:
    struct Style {
        // A printf pattern taking the frame number, 1 to frameCount.
        const char* runFramePattern;
        int runFrameCount;
        float runFrameDelay;
        const char* dustParticle;
        // In the runner's own coordinates.
        engine::Vec2 dustPosition;
    };

    explicit RunnerLook(const Style& style) : m_style(style) {}
    ~RunnerLook();
    RunnerLook(const RunnerLook&) = delete;
    RunnerLook& operator=(const RunnerLook&) = delete;

    // Restarts the dust and, unless an action tagged runTag is already on the runner, the cycle.
    void startRun(engine::Sprite* runner, int runTag);
    void showDust(engine::Sprite* runner);
    void hideDust();
    // The dust stops emitting while the runner is in the air.
    void stopDust();

private:
    Style m_style;
    // A child of the runner, so the runner owns it.
    engine::ParticleSystem* m_pDust = nullptr;
    engine::Action* m_pRun = nullptr;  // retained; tagged runTag once made
};
