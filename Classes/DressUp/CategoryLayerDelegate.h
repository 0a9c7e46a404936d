#pragma once

#include <string>

#include "engine/base/Geometry.h"

// Told of the one item chosen in a CategoryLayer.
class CategoryLayerDelegate {
public:
    virtual ~CategoryLayerDelegate() = default;
    // `category` is 100, 101 or 102; `pictureName` the item's picture file; `point` the tap in world
    // design units; `itemNumber` counts from 1.
    virtual void onCategoryItemDidSelect(int /*category*/, const std::string& /*pictureName*/,
                                         const engine::Vec2& /*point*/, int /*itemNumber*/) {}
};
