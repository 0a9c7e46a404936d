#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

// Shortcuts the scenes share: sprites added in one call, a node's centre, grey-pressed image
// buttons and a millisecond clock.
class GridlarkHelper {
public:
    // A sprite of `file` added to `parent` at `zOrder` with `tag`; null (logged) if the picture is
    // missing. Without a parent the sprite is returned unattached.
    static engine::Sprite* AddSprite(const std::string& file, engine::Node* parent, int zOrder, int tag);
    // The centre of the node's content in its own coordinates; (0, 0) for no node.
    static engine::Vec2 getNodeCenterLocal(const engine::Node* node);
    // An image button of three sprites of `file`: normal as is, selected and disabled tinted grey.
    // It has no callback yet; null if the picture is missing.
    static engine::MenuItemSprite* menuItemSprite(const std::string& file);
    // The engine's wall clock in milliseconds, wrapped to 32 bits: only differences are meaningful.
    static int milliSecondNow();
};
