#include "engine/nodes/TrackedTouch.h"

namespace engine::detail {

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
    Touch* touch = m_touch;
    m_touch = nullptr;
    safeRelease(touch);
}

}  // namespace engine::detail
