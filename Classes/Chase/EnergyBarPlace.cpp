/*
 * Tries up to three heights for a bar, taking the first that clears a given jump and falling back
 * to the bottom edge.
 */
#include "Chase/EnergyBarPlace.h"

#include "Component/VornVisibleRect.h"
#include "engine/nodes/Node.h"

using namespaceVorn::VornVisibleRect;

bool EnergyBarPlace::place(engine::Node* bar, float jumpTop) {
    if (!bar) return false;
    VornVisibleRect::setPosition(bar, kX, kY);
    const float half = bar->getContentSize().height * 0.5f;
    const float lowest = jumpTop + kJumpClearance;
    if (bar->getPositionY() - half >= lowest) return false;

    const engine::Rect& visible = VornVisibleRect::getVisibleRect();
    if (lowest + 2.f * half <= visible.getMaxY() - kEdgeMargin) {
        // A bar 60 high over a jump to 600 gets its centre at 605 + 30 = 635.
        bar->setPositionY(lowest + half);
        return false;
    }
    bar->setPositionY(visible.getMinY() + kEdgeMargin + half);
    return true;
}
