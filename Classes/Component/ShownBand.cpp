#include "Component/ShownBand.h"

#include <algorithm>

#include "Component/VornVisibleRect.h"

using namespaceVorn::VornVisibleRect;

namespace {

// `value` moved the least so that [value - half, value + half] lies in [low, high].
float clampSpan(float value, float half, float low, float high) {
    if (high - low < 2.f * half) return (low + high) * 0.5f;
    return std::clamp(value, low + half, high - half);
}

}  // namespace

engine::Rect ShownBand::area() {
    const engine::Size& design = VornVisibleRect::getDesignSize();
    const engine::Size& frame = VornVisibleRect::getFrameSize();
    const float r = VornVisibleRect::getRealDesignScale();
    // Wider than 4:3 the screen shows the design height of the real design area, which is r times the
    // background's height; narrower, the design width of it.
    const bool wider = frame.width * design.height > frame.height * design.width;
    const float width = wider ? design.width : design.width / r;
    const float height = wider ? design.height / r : design.height;
    return engine::Rect((design.width - width) * 0.5f, (design.height - height) * 0.5f, width, height);
}

float ShownBand::top() {
    return area().getMaxY();
}

float ShownBand::bottom() {
    return area().getMinY();
}

float ShownBand::dropToFit(float contentTop) {
    return std::min(0.f, top() - contentTop);
}

engine::Vec2 ShownBand::keepInside(const engine::Vec2& centre, const engine::Size& size) {
    const engine::Rect shown = area();
    return engine::Vec2(clampSpan(centre.x, size.width * 0.5f, shown.getMinX(), shown.getMaxX()),
                        clampSpan(centre.y, size.height * 0.5f, shown.getMinY(), shown.getMaxY()));
}
