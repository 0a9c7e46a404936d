#pragma once

#include <cstdint>

#include "engine/io/DecodedImage.h"

namespace engine {

// The largest file of each kind the engine reads, checked before a byte is read: a file beyond its
// kind's cap is refused with a log line instead of being loaded whole. Each is far above any real
// file of its kind.
struct FileLimits {
    static constexpr uint64_t kMegabyte = uint64_t{1} << 20;

    // A compressed picture is never larger than the pixels the decoders accept.
    static constexpr uint64_t kPicture = detail::kMaxImageBytes;
    static constexpr uint64_t kFont = 32 * kMegabyte;
    // Embedded pictures included.
    static constexpr uint64_t kParticle = 16 * kMegabyte;
    static constexpr uint64_t kPlist = 64 * kMegabyte;
    // Effects are decoded whole; anything longer than a few seconds is music, which streams.
    static constexpr uint64_t kSoundEffect = 8 * kMegabyte;
    // The settings file, and the small config files of the player's desktop.
    static constexpr uint64_t kSettings = 1 * kMegabyte;
    // Any other data file read through FileUtils.
    static constexpr uint64_t kData = 64 * kMegabyte;
};

}  // namespace engine
