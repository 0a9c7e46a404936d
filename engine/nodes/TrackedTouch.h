#pragma once

#include "engine/core/Touch.h"

namespace engine {
class Node;
}

namespace engine::detail {

// Whether a widget may take a new touch: it is on the stage and it and all its ancestors are visible.
bool acceptsTouches(const Node* widget);

// The one finger a widget follows (menus and scroll views take a single touch at a time). The touch is
// retained, so its address cannot be handed to a new touch while it is followed. The dispatcher holds
// every live touch; when only this holder is left, the touch was retired without its end reaching the
// widget (it ended while dispatch was off) and counts as gone, so the widget is never locked out.
class TrackedTouch {
public:
    TrackedTouch() = default;
    ~TrackedTouch();
    TrackedTouch(const TrackedTouch&) = delete;
    TrackedTouch& operator=(const TrackedTouch&) = delete;

    // True while a live touch is followed; forgets one that was retired unseen.
    bool isBusy();
    bool isTracking(const Touch* touch) const { return touch && touch == m_touch; }
    Touch* get() const { return m_touch; }
    void track(Touch* touch);
    void clear();

private:
    Touch* m_touch = nullptr;
};

}  // namespace engine::detail
