#pragma once

namespace engine {
class Sprite;
}

// Told by a pop-up animal about its show. The target itself only calls onTargetDidShow.
class ShootTargetDelegate {
public:
    virtual ~ShootTargetDelegate() = default;
    virtual void onTargetShoot(engine::Sprite* /*target*/) {}
    // At the start of the target's show, before its start delay.
    virtual void onTargetDidShow(engine::Sprite* /*target*/) {}
};
