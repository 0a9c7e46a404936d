#pragma once

#include <set>

#include "autoplay/ScenePlayer.h"

// Taps the animals that peek out and are not friends (the friend pictures are numbered 1 and 2;
// the one to find is picture 0), each once, as soon as it is clearly seen.
class ShootPlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "ShootLayer"; }
    void reset() override { m_tapped.clear(); }
    void play(engine::Node* layer, Hand& hand) override;

private:
    std::set<const engine::Node*> m_tapped;
};
