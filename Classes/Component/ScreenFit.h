#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Where what a child must see or touch may stand, in the scene's units: the part of the real design
// area on screen, and inside it the part clear of cutouts and rounded corners that the host reports,
// where controls and status displays belong. Scenes place things where they were designed to stand and
// then keep them inside: on a shape that already shows them whole they stay exactly where they were.
class ScreenFit {
public:
    // The gap kept from an edge the host reports as unsafe.
    static constexpr float kSafeMargin = 12.f;

    // The part of the real design area the screen shows.
    static engine::Rect visibleArea();
    // The visible area less each unsafe edge and its margin; edges with nothing unsafe stay at the
    // visible area's edge.
    static engine::Rect controlArea();

    // Moves `node` the least distance that brings what it draws, its shown children included, inside
    // `area`; a node larger than the area is centred on it along that axis. Returns the move in scene
    // units (0, 0 when it was inside already or there is no node).
    static engine::Vec2 keepInside(engine::Node* node, const engine::Rect& area);
    static engine::Vec2 keepOnScreen(engine::Node* node) { return keepInside(node, visibleArea()); }
    static engine::Vec2 keepInControlArea(engine::Node* node) { return keepInside(node, controlArea()); }

    // What `node` (shown or not: it may be revealed later) and its shown children draw, in scene units;
    // an empty rectangle when nothing.
    static engine::Rect drawnBounds(const engine::Node* node);
};
