#pragma once

#include <string>

namespace engine {
class Image;
}

// Saves a photo into the gallery folder on the host's storage and tells the player how it went.
class AlumnAdapter {
public:
    // Writes `image` (owned by the caller) as "<storage>/Velvet Finch/<milliseconds>.jpg", shows the
    // success or failure dialog over the running scene (none while another dialog is up) and asks
    // the host's gallery to pick the file up. `encoded`, when given, is a file already holding
    // `image` as that JPEG: it is copied instead of encoding the picture a second time.
    static void saveToAlumn(engine::Image* image, const std::string& encoded = std::string());
    // The success dialog's words, for a host whose photo does not land in a gallery (the browser's
    // download); the gallery's words otherwise.
    static void setSavedText(const std::string& text);
};
