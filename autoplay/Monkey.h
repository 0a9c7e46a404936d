#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "autoplay/Autoplayer.h"
#include "autoplay/Hand.h"

class ScriptTarget;

// Random play for finding faults: taps, drags and long presses with up to three fingers at once,
// back keys, trips to the background and back, and full-screen ads shown and dismissed, in phases
// that alternate with the autoplayer so that every scene of the chain is reached again and again.
// Its own generator: the game's random numbers stay as they would be.
class Monkey {
public:
    Monkey(uint32_t seed, std::string photoFolder);

    void playFrame(ScriptTarget& target);
    uint64_t eventsSent() const;

private:
    void randomFrame();
    engine::Vec2 randomPoint();
    int between(int low, int high);
    bool chance(double p);

    std::mt19937 m_random;
    Autoplayer m_helper;
    std::array<Hand, 3> m_fingers;
    // Host events (background, ads) are never cancelled halfway: what went away comes back.
    Hand m_host;
    bool m_helping = false;
    int m_phaseFramesLeft = 0;
};
