#pragma once

class Hand;

namespace engine {
class Node;
}

// Plays one scene like a player: looks at the scene's nodes and moves the hand. Called on frames
// when the hand has nothing left to do and no fade is running.
class ScenePlayer {
public:
    virtual ~ScenePlayer() = default;
    // The class name of the game layer this player plays.
    virtual const char* sceneName() const = 0;
    // A new scene of this kind is on the stage: forget what was seen before.
    virtual void reset() {}
    virtual void play(engine::Node* layer, Hand& hand) = 0;
};
