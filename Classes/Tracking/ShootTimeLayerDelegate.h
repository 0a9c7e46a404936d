#pragma once

// Told by the find-the-animal time bar when its countdown ends and when the fifth star is earned.
class ShootTimeLayerDelegate {
public:
    virtual ~ShootTimeLayerDelegate() = default;
    virtual void onTimesUp() {}
    virtual void onGameComplete() {}
};
