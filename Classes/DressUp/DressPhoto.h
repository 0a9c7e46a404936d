#pragma once

#include <string>

namespace engine {
class Node;
}

// The finish page's photo: the page drawn offscreen without its button bar, kept as a JPEG in the
// writable folder and handed to the gallery.
class DressPhoto {
public:
    // Draws `page` (with `hidden` hidden for the moment) into a picture of the page's size, saves it
    // as "<writable folder><Util::getPhotoFileName()>" and gives a copy to
    // AlumnAdapter::saveToAlumn, which tells the player how the gallery save went. Returns the path
    // written to the writable folder, or "" when that file could not be written.
    static std::string take(engine::Node* page, engine::Node* hidden);
};
