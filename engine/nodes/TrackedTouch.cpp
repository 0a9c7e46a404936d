/*
 * Follows one finger through a counted reference to its touch, and screens widgets by walking up
 * their ancestors for a hidden one.
 */
#include "engine/nodes/TrackedTouch.h"

#include "engine/nodes/Node.h"

namespace engine::detail {

bool acceptsTouches(const Node* widget) {
    if (!widget || !widget->isRunning()) return false;
    for (const Node* node = widget; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

TrackedTouch::~TrackedTouch() {
    clear();
}

bool TrackedTouch::isBusy() {
    if (m_touch && m_touch->getReferenceCount() == 1) clear();
    return m_touch != nullptr;
}

void TrackedTouch::track(Touch* touch) {
    assignRetained(m_touch, touch);
}

void TrackedTouch::clear() {
    // The field is emptied before the release, so code that runs during it finds no tracked touch.
    Touch* touch = m_touch;
    m_touch = nullptr;
    safeRelease(touch);
}

}  // namespace engine::detail
