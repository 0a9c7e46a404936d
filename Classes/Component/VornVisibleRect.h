#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace namespaceVorn {

// The game's layout rule: the 1024 x 768 design area is enlarged uniformly into a "real design area"
// whose shorter side fills the screen, with the design area in its middle. Computed at launch, and again
// for the scenes built after the screen changed size.
class VornVisibleRect {
public:
    // Stores both sizes and derives the real design scale, size and offset (single precision).
    static void setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize);

    static const engine::Size& getDesignSize();
    static const engine::Size& getFrameSize();
    static const engine::Size& getRealDesignSize();
    static float getRealDesignScale();
    // The centre of the design area, in design coordinates.
    static engine::Vec2 getDesignCeneter();
    // Where the design area's lower-left corner lies inside the real design area.
    static engine::Vec2 getDesignOffset();
    // The part of the real design area the screen shows: all of its width and the middle of its height on
    // screens wider than 4:3, all of its height and the middle of its width on narrower ones.
    static const engine::Rect& getVisibleRect();

    // Places `node` given in design coordinates into the real design area. `top` keeps it to the top
    // edge (and wins over `bottom`), `bottom` to the bottom edge, `left` to the left edge.
    static void setPosition(engine::Node* node, float x, float y, bool top = false, bool bottom = false,
                            bool left = false);
};

}  // namespace namespaceVorn
