#pragma once

namespace engine {
class MenuItem;
}

// Told by the revive panel that the player revived the dog.
class ResumeLayerDelegate {
public:
    virtual ~ResumeLayerDelegate() = default;
    // `item` is the revive button (tag 200), also when a first tap elsewhere revived.
    virtual void onResumedItemClicked(engine::MenuItem* /*item*/) {}
};
