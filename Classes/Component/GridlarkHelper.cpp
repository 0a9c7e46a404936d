/*
 * Bundles small stateless helpers: two build sprites or buttons from a picture file and give null
 * when it cannot be loaded, one finds a node's centre, and one reads the clock as a wrapping
 * 32-bit count.
 */
#include "Component/GridlarkHelper.h"

#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"

engine::Sprite* GridlarkHelper::AddSprite(const std::string& file, engine::Node* parent, int zOrder,
                                          int tag) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    if (!parent) {
        engine::log("GridlarkHelper::AddSprite: no parent for %s", file.c_str());
        return sprite;
    }
    parent->addChild(sprite, zOrder, tag);
    return sprite;
}

engine::Vec2 GridlarkHelper::getNodeCenterLocal(const engine::Node* node) {
    if (!node) return engine::Vec2();
    const engine::Size& size = node->getContentSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

// Each state needs its own sprite because the tint belongs to the sprite, not to the picture. A
// channel value of 166 out of 255 leaves about 65 percent of the brightness.
engine::MenuItemSprite* GridlarkHelper::menuItemSprite(const std::string& file) {
    engine::Sprite* normal = engine::Sprite::create(file);
    engine::Sprite* selected = engine::Sprite::create(file);
    engine::Sprite* disabled = engine::Sprite::create(file);
    if (!normal || !selected || !disabled) return nullptr;
    selected->setColor(engine::Color3B(166, 166, 166));
    disabled->setColor(engine::Color3B(166, 166, 166));
    return engine::MenuItemSprite::create(normal, selected, disabled, nullptr);
}

// The count wraps about every 49.7 days and may be negative: 1,700,000,000 s comes out as
// -807,049,216. Subtract two readings as unsigned values, so that a wrap between them does no
// harm.
int GridlarkHelper::milliSecondNow() {
    // The game has always kept this in a 32-bit int; unsigned arithmetic gives the same wrap without
    // signed overflow, and C++20 defines the conversion back to int as modular.
    const engine::WallTime now = engine::Clock::now();
    const auto seconds = static_cast<uint32_t>(now.seconds);
    const auto millis = static_cast<uint32_t>(now.microseconds / 1000);
    return static_cast<int>(static_cast<int32_t>(seconds * 1000u + millis));
}
