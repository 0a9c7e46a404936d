/*
 * Measures what a node tree draws as one rectangle in scene units and shifts the node by the
 * smallest move that brings it into a target area. The control area is the visible area with the
 * host's unsafe edges cut off. Nothing is remembered between calls, so a changed screen or a grown
 * node needs a new call.
 */
#include "Component/ScreenFit.h"

#include <algorithm>

#include "Component/VornVisibleRect.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

using namespaceVorn::VornVisibleRect;

namespace {

// Below this an edge counts as not moved by the host's insets.
constexpr float kSameEdge = 0.01f;

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    return engine::Rect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left,
                        std::max(a.getMaxY(), b.getMaxY()) - bottom);
}

// The starting node counts even when hidden, while hidden children are skipped with all below
// them. `found` keeps the initial empty rectangle out of the union, which would otherwise stretch
// to (0, 0).
void growBy(const engine::Node* node, engine::Rect& bounds, bool& found) {
    const engine::Size& size = node->getContentSize();
    // A layer's size is the whole screen, not what it draws.
    if (!dynamic_cast<const engine::Layer*>(node) && size.width > 0.f && size.height > 0.f) {
        const engine::Rect r =
            node->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
        bounds = found ? unite(bounds, r) : r;
        found = true;
    }
    for (const engine::Node* child : node->getChildren())
        if (child->isVisible()) growBy(child, bounds, found);
}

// The least move of [low, high] into [areaLow, areaHigh]; centred when it does not fit.
float moveInto(float low, float high, float areaLow, float areaHigh) {
    // Into [0, 100], a span [-5, 15] moves by 5 and [90, 120] by -20; [0, 120] does not fit and
    // moves by -10, to overhang equally on both sides.
    if (high - low > areaHigh - areaLow) return (areaLow + areaHigh - low - high) * 0.5f;
    if (low < areaLow) return areaLow - low;
    if (high > areaHigh) return areaHigh - high;
    return 0.f;
}

}  // namespace

engine::Rect ScreenFit::visibleArea() {
    return VornVisibleRect::getVisibleRect();
}

engine::Rect ScreenFit::controlArea() {
    const engine::Rect visible = visibleArea();
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return visible;
    // The view knows how much of each edge is unsafe; the layout knows where the edges are.
    const engine::Rect safe = view->getSafeArea();
    const engine::Vec2 shownOrigin = view->getVisibleOrigin();
    const engine::Size shown = view->getVisibleSize();
    // In the order left, bottom, right, top, each measured against the view's own visible
    // rectangle so that it can be taken off the layout's.
    const float insets[] = {safe.getMinX() - shownOrigin.x, safe.getMinY() - shownOrigin.y,
                            shownOrigin.x + shown.width - safe.getMaxX(),
                            shownOrigin.y + shown.height - safe.getMaxY()};
    float cut[4];
    // An inset of 30 cuts 42, margin included; an edge without an inset cuts nothing, not even the
    // margin.
    for (int i = 0; i < 4; ++i)
        cut[i] = insets[i] > kSameEdge ? insets[i] + kSafeMargin : 0.f;
    return engine::Rect(visible.getMinX() + cut[0], visible.getMinY() + cut[1],
                        std::max(0.f, visible.size.width - cut[0] - cut[2]),
                        std::max(0.f, visible.size.height - cut[1] - cut[3]));
}

engine::Rect ScreenFit::drawnBounds(const engine::Node* node) {
    engine::Rect bounds;
    bool found = false;
    if (node) growBy(node, bounds, found);
    return bounds;
}

engine::Vec2 ScreenFit::keepInside(engine::Node* node, const engine::Rect& area) {
    const engine::Rect bounds = drawnBounds(node);
    // A null node also has empty bounds, so this return protects the uses of `node` below.
    if (bounds.size.width <= 0.f || bounds.size.height <= 0.f) return engine::Vec2(0.f, 0.f);
    const engine::Vec2 move(moveInto(bounds.getMinX(), bounds.getMaxX(), area.getMinX(), area.getMaxX()),
                            moveInto(bounds.getMinY(), bounds.getMaxY(), area.getMinY(), area.getMaxY()));
    // Leaving early keeps the exact position, free of rounding from the conversions below.
    if (move.x == 0.f && move.y == 0.f) return move;
    const engine::Node* parent = node->getParent();
    const engine::Vec2 at = node->getPosition();
    if (!parent) {
        node->setPosition(at + move);
        return move;
    }
    // Moved in scene units, whatever the parents' scale.
    const engine::Vec2 world = parent->convertToWorldSpace(at);
    // Under a parent scaled by 2, a move of 10 scene units changes the node's own position by 5.
    node->setPosition(parent->convertToNodeSpace(world + move));
    return move;
}
