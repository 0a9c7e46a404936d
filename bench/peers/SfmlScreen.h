#pragma once

#include <SFML/Graphics.hpp>

#include <vector>

#include "common/Motion.h"

namespace vfpeers {

// The SFML programs' window (1024 x 768, vsync and frame limit off) and sprite texture.
inline void openSfmlWindow(sf::RenderWindow& window, const char* title) {
    window.create(sf::VideoMode(vfbench::kScreenWidth, vfbench::kScreenHeight), title, sf::Style::Titlebar);
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);
}

inline bool makeWhiteTexture(sf::Texture& texture, int edge) {
    sf::Image image;
    image.create(static_cast<unsigned>(edge), static_cast<unsigned>(edge), sf::Color::White);
    return texture.loadFromImage(image);
}

inline void drainEvents(sf::RenderWindow& window) {
    sf::Event event;
    while (window.pollEvent(event)) {
    }
}

}  // namespace vfpeers
