/*
 * Builds a menu item with a fixed touch size and adds the caption as a child label when one can be
 * made.
 */
#include "Component/CaptionedButton.h"

#include "engine/nodes/Label.h"

namespace {

constexpr const char* kFont = "fonts/SWZ721KR.ttf";

}  // namespace

engine::MenuItem* CaptionedButton::create(const char* caption, const engine::Size& size, float fontSize,
                                          engine::MenuItem::Callback callback) {
    engine::MenuItem* item = engine::MenuItem::create(std::move(callback));
    if (!item) return nullptr;
    item->setContentSize(size);
    // The label's box equals the item's size, so the caption centres at half of it: (100, 40) for
    // 200 by 80.
    if (engine::Label* label = engine::Label::create(
            caption, kFont, fontSize, size, engine::TextHAlignment::Center, engine::TextVAlignment::Center)) {
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        item->addChild(label);
    }
    return item;
}
