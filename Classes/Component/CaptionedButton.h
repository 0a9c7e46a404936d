#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/MenuItem.h"

// The stand-in for a button whose picture is missing: a bare menu item of the picture's size with a
// caption the child can read, so the way on is never lost with a file.
class CaptionedButton {
public:
    // Null only when the item cannot be made; a missing font leaves it pressable without a caption.
    static engine::MenuItem* create(const char* caption, const engine::Size& size, float fontSize,
                                    engine::MenuItem::Callback callback);
};
