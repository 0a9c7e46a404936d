/*
 * Holds one layout record for the whole program and derives it from the screen size and the design
 * size in a single call. The getters only read that record, and node placement adds its offset to
 * design coordinates. Setup has to run before nodes are placed; until then the record describes an
 * unscaled 1024 x 768 area. Nodes already placed are not moved by a later setup.
 */
#include "Component/VornVisibleRect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace namespaceVorn {
namespace {

struct VisibleRectState {
    engine::Size designSize{1024.f, 768.f};
    engine::Size frameSize;
    float realDesignScale = 1.f;
    engine::Size realDesignSize{1024.f, 768.f};
    engine::Vec2 designOffset;
    engine::Rect visibleRect{0.f, 0.f, 1024.f, 768.f};
};

// Built on first use, so it does not depend on the order in which other static objects are set up.
// Getters that return references point into this record and show the new values after the next
// setup.
VisibleRectState& state() {
    static VisibleRectState s;
    return s;
}

// Infinity would pass the > 0 tests, so finiteness is checked as well; the sizes are used as
// divisors later.
bool isUsable(const engine::Size& size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0.f && size.height > 0.f;
}

}  // namespace

void VornVisibleRect::setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize) {
    // Checked before anything is stored, so a bad design size leaves the whole earlier layout in
    // place. A bad frame size is stored, but the scale then stays 1.
    if (!isUsable(designSize)) {
        engine::log("VornVisibleRect: unusable design size %g x %g, layout unchanged",
                    static_cast<double>(designSize.width), static_cast<double>(designSize.height));
        return;
    }
    VisibleRectState& s = state();
    s.designSize = designSize;
    s.frameSize = frameSize;

    float r = 1.f;
    if (!isUsable(frameSize)) {
        // A host that reports no surface yet would give r = inf or NaN; lay out as on a 4:3 screen.
        engine::log("VornVisibleRect: unusable frame size %g x %g, using the design size",
                    static_cast<double>(frameSize.width), static_cast<double>(frameSize.height));
    } else {
        // The larger ratio is divided by the smaller, so r is never below 1. For a 2400 x 1080
        // frame and a 1024 x 768 design, sx = 2.344 and sy = 1.406, so r = 1.667, the real design
        // size is about 1706.7 x 1280 and the offset about (341.3, 256).
        const float sx = frameSize.width / designSize.width;
        const float sy = frameSize.height / designSize.height;
        r = sx > sy ? sx / sy : sy / sx;
    }
    s.realDesignScale = r;
    s.realDesignSize = engine::Size(r * designSize.width, r * designSize.height);
    s.designOffset = engine::Vec2((s.realDesignSize.width - designSize.width) * 0.5f,
                                  (s.realDesignSize.height - designSize.height) * 0.5f);
    // The no-border policy: one scale that covers the screen, the overflow cut evenly.
    engine::Size visible = s.realDesignSize;
    if (isUsable(frameSize)) {
        // For the same 2400 x 1080 frame the scale is max(1.406, 0.844) = 1.406, so about 1706.7 x
        // 768 is visible, starting at (0, 256).
        const float scale =
            std::max(frameSize.width / s.realDesignSize.width, frameSize.height / s.realDesignSize.height);
        visible = engine::Size(frameSize.width / scale, frameSize.height / scale);
    }
    s.visibleRect =
        engine::Rect((s.realDesignSize.width - visible.width) * 0.5f,
                     (s.realDesignSize.height - visible.height) * 0.5f, visible.width, visible.height);
}

const engine::Size& VornVisibleRect::getDesignSize() {
    return state().designSize;
}

const engine::Size& VornVisibleRect::getFrameSize() {
    return state().frameSize;
}

const engine::Size& VornVisibleRect::getRealDesignSize() {
    return state().realDesignSize;
}

float VornVisibleRect::getRealDesignScale() {
    return state().realDesignScale;
}

engine::Vec2 VornVisibleRect::getDesignCeneter() {
    const engine::Size& design = state().designSize;
    return engine::Vec2(design.width * 0.5f, design.height * 0.5f);
}

engine::Vec2 VornVisibleRect::getDesignOffset() {
    return state().designOffset;
}

const engine::Rect& VornVisibleRect::getVisibleRect() {
    return state().visibleRect;
}

void VornVisibleRect::setPosition(engine::Node* node, float x, float y, bool top, bool bottom, bool left) {
    if (!node) {
        engine::log("VornVisibleRect::setPosition: no node");
        return;
    }
    // The offset centres the design area; adding it a second time reaches the top edge, and taking
    // it away again reaches the bottom or left one. With an offset of 256, y = 700 becomes 956, or
    // 1212 with top, which is 68 below 1280 just as 700 is 68 below 768.
    const engine::Vec2 offset = state().designOffset;
    float px = x + offset.x;
    float py = y + offset.y;
    if (top)
        py = py + offset.y;
    else if (bottom)
        py = py - offset.y;
    if (left) px = px - offset.x;
    node->setPosition(engine::Vec2(px, py));
}

}  // namespace namespaceVorn
