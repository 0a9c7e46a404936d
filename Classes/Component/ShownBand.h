#pragma once

// The rows of a full-screen background that the screen shows. Backgrounds are scaled by the real
// design scale and centred, so on screens wider than 4:3 only their middle rows are seen (about
// 154 to 614 of 768 at 20:9). Content that lives in a background's own coordinates uses this to stay
// on screen.
class ShownBand {
public:
    // The highest row of a centred, scaled background that is on screen, in its own coordinates.
    static float top();
    // How far content whose top stands at `contentTop` in a background's coordinates must come down
    // to stay on screen: 0 when it fits (always on 4:3), negative otherwise.
    static float dropToFit(float contentTop);
};
