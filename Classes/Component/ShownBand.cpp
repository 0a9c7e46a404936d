#include "Component/ShownBand.h"

#include <algorithm>

#include "Component/VornVisibleRect.h"

using namespaceVorn::VornVisibleRect;

float ShownBand::top() {
    const float halfHeight = VornVisibleRect::getDesignSize().height * 0.5f;
    // Wider than 4:3 the screen shows the design height of the real design area, which is r times
    // the background's height; otherwise all of it.
    const engine::Size& frame = VornVisibleRect::getFrameSize();
    const engine::Size& design = VornVisibleRect::getDesignSize();
    const bool wider = frame.width * design.height > frame.height * design.width;
    return halfHeight + (wider ? halfHeight / VornVisibleRect::getRealDesignScale() : halfHeight);
}

float ShownBand::dropToFit(float contentTop) {
    return std::min(0.f, top() - contentTop);
}
