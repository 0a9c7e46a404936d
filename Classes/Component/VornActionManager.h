#pragma once

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// The stock animations the scenes share.
class VornActionManager {
public:
    // The 0.58 s wobble buttons and panels run when they appear or are pressed. Its scale targets
    // are absolute and it ends at (0.99, 1.0), so it suits nodes at scale 1.
    static engine::FiniteTimeAction* getJellyAction();
    // Slides `node` in from beyond the left edge to where it stands now, easing out.
    static void leftAppear(engine::Node* node, float duration);
};
