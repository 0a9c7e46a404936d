#include "autoplay/DressUpPlayer.h"

#include <cstring>

#include "Shell/ButtonsLayer.h"
#include "autoplay/Hand.h"
#include "autoplay/SceneReader.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ScrollView.h"

namespace {

constexpr int kCategories = 3;
constexpr int kFirstCategoryTag = 100;
// A picker slides in for 1.25 s.
constexpr int kSlideFrames = 90;

// The first cell of the picker's grid whose middle is inside its window, after `skip` others.
engine::Node* visibleCell(engine::Node* picker, int skip) {
    auto* view = dynamic_cast<engine::ScrollView*>(SceneReader::findClass(picker, "DRScrollView"));
    if (!view) return nullptr;
    const engine::Size size = view->getViewSize();
    const engine::Rect window =
        view->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
    std::vector<engine::Node*> cells;
    for (engine::Node* cell : view->getContainer()->getChildren())
        if (window.containsPoint(cell->convertToWorldSpace(engine::Vec2()))) cells.push_back(cell);
    if (cells.empty()) return nullptr;
    return cells[static_cast<size_t>(skip) % cells.size()];
}

// The bar's own photo button: the picture one, or the captioned stand-in when the picture is missing.
engine::Node* shownPhoto(engine::Node* layer) {
    auto* bar = dynamic_cast<ButtonsLayer*>(SceneReader::findClass(layer, "ButtonsLayer"));
    engine::Node* photo = bar ? bar->getPhotoButton() : nullptr;
    return SceneReader::isShown(photo) ? photo : nullptr;
}

}  // namespace

void DressUpPlayer::reset() {
    m_picked = 0;
    m_finishPage = false;
    m_pressedPhoto = false;
}

void DressUpPlayer::play(engine::Node* layer, Hand& hand) {
    if (engine::Node* photo = shownPhoto(layer)) {
        m_finishPage = true;
        if (!m_pressedPhoto) {
            // The loading screen over the new page goes first.
            hand.wait(60);
            m_pressedPhoto = hand.press(photo, "the photo button");
        }
        hand.wait(30);
        return;
    }
    engine::Node* picker = SceneReader::findClass(layer, "CategoryLayer");
    if (picker && SceneReader::isVisible(picker)) {
        if (engine::Node* cell = visibleCell(picker, m_picked)) {
            if (hand.canReach(cell, "a cell of the item picker") &&
                hand.tapAt(cell->convertToWorldSpace(engine::Vec2()), cell, 3))
                ++m_picked;
        }
        hand.wait(kSlideFrames);
        return;
    }
    if (m_picked < kCategories) {
        const int tag = kFirstCategoryTag + m_picked % kCategories;
        if (engine::Node* toggle = SceneReader::findShown(layer, "MenuItemToggle", tag)) {
            // One sliding in is pressed once it is all on the screen.
            if (hand.press(toggle, "category button " + std::to_string(tag))) hand.wait(kSlideFrames);
            return;
        }
    } else if (engine::Node* next = SceneReader::findShown(layer, "MenuItemSprite", ButtonsLayer::kTagNext)) {
        hand.press(next, "the next button");
    }
    hand.wait(30);
}
