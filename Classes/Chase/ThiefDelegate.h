#pragma once

namespace engine {
class Sprite;
}

// Told by a climbing thief when it has been knocked off the wall.
class ThiefDelegate {
public:
    virtual ~ThiefDelegate() = default;
    // `target` is the thief's sprite; it is still on the stage, falling.
    virtual void onTargetShoot(engine::Sprite* /*target*/) {}
};
