#pragma once

#include <string>

namespace engine {
class EglOffscreenContext;
}

// Saves what the offscreen screen shows as a PNG file.
class Screenshot {
public:
    // False with a log line naming the file when the frame cannot be read or written.
    static bool save(engine::EglOffscreenContext& context, const std::string& path);
};
