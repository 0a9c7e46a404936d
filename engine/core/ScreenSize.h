#pragma once

#include <cmath>

namespace engine {

// The surface sizes every host may hand the game (a window, an offscreen screen, a phone's surface):
// 1 to kMaxScreenSide pixels a side. Larger sides overflow the pixel counts and the float layout maths.
inline constexpr long long kMaxScreenSide = 16384;

// Wide arguments, so that a host's raw value is checked before any narrowing.
constexpr bool isScreenSizeAllowed(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= kMaxScreenSide && height <= kMaxScreenSide;
}

// A size measured in fractional pixels (a page's CSS size times its pixel ratio), rounded to whole
// pixels; false, leaving the outputs alone, when it is past the limits or not a number. Checked before
// the cast, since a double past int is undefined.
inline bool roundScreenSize(double width, double height, int& pixelWidth, int& pixelHeight) {
    const double w = std::floor(width + 0.5);
    const double h = std::floor(height + 0.5);
    const double most = static_cast<double>(kMaxScreenSide);
    if (!(w >= 1.0 && h >= 1.0 && w <= most && h <= most)) return false;
    pixelWidth = static_cast<int>(w);
    pixelHeight = static_cast<int>(h);
    return true;
}

}  // namespace engine
