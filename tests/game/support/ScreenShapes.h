#pragma once

#include <ostream>

#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"

namespace vftest {

// A screen children hold, by its surface's pixels.
struct ScreenShape {
    const char* name;
    float width;
    float height;
};

inline void PrintTo(const ScreenShape& shape, std::ostream* os) {
    *os << shape.name;
}

// From square to beyond 21:9, a foldable's inner screen and a phone held upright.
inline constexpr ScreenShape kScreenShapes[] = {
    {"1x1", 1080, 1080},  {"5x4", 1280, 1024},   {"Fold", 2208, 1768},     {"4x3", 1024, 768},
    {"16x10", 1280, 800}, {"16x9", 1920, 1080},  {"19_5x9", 2340, 1080},   {"20x9", 2400, 1080},
    {"21x9", 2520, 1080}, {"64x27", 2560, 1080}, {"Portrait", 1080, 2400},
};

// Where a node's own rectangle lies in the running scene.
inline engine::Rect worldRect(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
}

}  // namespace vftest
