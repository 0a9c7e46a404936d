#pragma once

namespace engine {

// The surface sizes every host may hand the game (a window, an offscreen screen, a phone's surface):
// 1 to kMaxScreenSide pixels a side. Larger sides overflow the pixel counts and the float layout maths.
inline constexpr long long kMaxScreenSide = 16384;

// Wide arguments, so that a host's raw value is checked before any narrowing.
constexpr bool isScreenSizeAllowed(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= kMaxScreenSide && height <= kMaxScreenSide;
}

}  // namespace engine
