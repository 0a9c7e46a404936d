#pragma once

#include "engine/base/Geometry.h"

// The part of a full-screen background that the screen shows. Backgrounds are scaled by the real
// design scale and centred, so on screens wider than 4:3 only their middle rows are seen (about
// 154 to 614 of 768 at 20:9), and on narrower ones their middle columns. Content that lives in a
// background's own coordinates uses this to stay on screen.
class ShownBand {
public:
    // The shown part of a centred, scaled background, in its own coordinates.
    static engine::Rect area();
    // The highest row of a centred, scaled background that is on screen, in its own coordinates.
    static float top();
    // The lowest such row: 0 unless the screen is wider than 4:3.
    static float bottom();
    // How far content whose top stands at `contentTop` in a background's coordinates must come down
    // to stay on screen: 0 when it fits (always on 4:3), negative otherwise.
    static float dropToFit(float contentTop);
    // The point nearest to `centre` at which a box of `size` centred there lies wholly in area();
    // a box larger than the area is centred on it along that axis.
    static engine::Vec2 keepInside(const engine::Vec2& centre, const engine::Size& size);
};
