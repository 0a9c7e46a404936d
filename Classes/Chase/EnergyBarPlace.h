#pragma once

namespace engine {
class Node;
}

// Where the race's energy bar, with the stars and the score it carries, stands: at (350, 620) of the
// design area, as long as the dog's highest jump stays kJumpClearance below it (as on 4:3). Where the
// scaled-up road lifts that jump higher, the bar goes just above the jump, or, on screens too wide to
// leave room for it there, to the bottom edge, over the road below the runners.
class EnergyBarPlace {
public:
    static constexpr float kX = 350.f;
    static constexpr float kY = 620.f;
    static constexpr float kJumpClearance = 5.f;
    // Gap kept between a moved bar and the edge of the screen.
    static constexpr float kEdgeMargin = 8.f;

    // Places `bar` (centre-anchored) for a jump whose top reaches `jumpTop` in the coordinates of the
    // bar's parent. True when it went down to the road, where what it carries needs light colours.
    static bool place(engine::Node* bar, float jumpTop);
};
