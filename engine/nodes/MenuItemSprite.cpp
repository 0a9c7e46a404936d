/*
 * Shows one of up to three child nodes according to the item's state. The images are children and
 * are also retained in their slots, so a slot's pointer stays valid even if its node is removed as
 * a child. State changes and image swaps end in updateImagesVisibility(), which works out afresh
 * which image is visible. The normal image is required, as it sets the item's size.
 */
#include "engine/nodes/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite::~MenuItemSprite() {
    safeRelease(m_normalImage);
    safeRelease(m_selectedImage);
    safeRelease(m_disabledImage);
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) {
        logError("MenuItemSprite: the normal image is null");
        return false;
    }
    // All images are checked before any is attached, so a rejected one leaves the others without a
    // parent.
    for (Node* image : {normal, selected, disabled}) {
        if (image && image->getParent()) {
            logError("MenuItemSprite: image %s x%p already has a parent", image->getClassName(),
                     static_cast<void*>(image));
            return false;
        }
    }
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Returns true only when the slot changed, telling the caller to refresh visibility. Setting the
// same image again is a silent no-op, and a null image empties the slot.
bool MenuItemSprite::replaceImage(Node*& slot, Node* image, const char* which) {
    if (image == slot) return false;
    if (image && image->getParent()) {
        logError("MenuItemSprite: %s image %s x%p already has a parent", which, image->getClassName(),
                 static_cast<void*>(image));
        return false;
    }
    // The old image must be detached while the slot still points to it; the parent test covers one
    // that was already removed from this item.
    if (slot && slot->getParent() == this) removeChild(slot, true);
    assignRetained(slot, image);
    if (image) {
        // Puts the image's lower-left corner on the item's, so images of different sizes line up
        // there.
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
        addChild(image);
    }
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) {
        logError("MenuItemSprite::setNormalImage: the image is null; keeping the current one");
        return;
    }
    if (!replaceImage(m_normalImage, image, "normal")) return;
    // Touch area follows the normal image alone; a larger selected image does not widen it.
    setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (replaceImage(m_selectedImage, image, "selected")) updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (replaceImage(m_disabledImage, image, "disabled")) updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // A missing image falls back to the normal one: a disabled item without a disabled image shows
    // normal, even while selected, because the selected image also requires the item to be
    // enabled.
    const bool showDisabled = !m_enabled && m_disabledImage;
    const bool showSelected = m_enabled && m_selected && m_selectedImage;
    if (m_normalImage) m_normalImage->setVisible(!showDisabled && !showSelected);
    if (m_selectedImage) m_selectedImage->setVisible(showSelected);
    if (m_disabledImage) m_disabledImage->setVisible(showDisabled);
}

}  // namespace engine
