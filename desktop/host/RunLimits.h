#pragma once

#include <cstdint>

// Bounds on what the program takes from its command line and from input scripts, checked when they
// are read so that nothing later converts an out-of-range time or reads without end.
namespace RunLimits {

// The latest time a run, a capture, a context loss or a script event may name: a day of game time,
// 5 184 000 frames, far past any real run, with every frame number exact.
inline constexpr double kLatestSeconds = 86400.0;
// A drag becomes one step per frame it lasts: an hour is 216 000 of them.
inline constexpr double kLongestDragSeconds = 3600.0;
// A script file larger than this is refused before it is read.
inline constexpr std::uintmax_t kLargestScriptBytes = std::uintmax_t{64} << 20;

}  // namespace RunLimits
