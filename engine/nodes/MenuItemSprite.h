#pragma once

#include "engine/nodes/MenuItem.h"

namespace engine {

// A menu item drawn by up to three images (any nodes): normal, selected while a finger is on it, and
// disabled. The images are its children, placed by their lower-left corner at the item's origin; the
// item is as large as its normal image. Without a selected image the normal one stays shown while
// pressed; without a disabled image the normal one is shown when disabled.
class MenuItemSprite : public MenuItem {
public:
    // Null (logged) when the normal image is null or an image already has a parent.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    ~MenuItemSprite() override;
    virtual bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* getClassName() const override { return "MenuItemSprite"; }

    // A null normal image, or an image that already has a parent, is logged and changes nothing.
    // The other two may be set to null to drop them.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normalImage; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    bool replaceImage(Node*& slot, Node* image, const char* which);
    void updateImagesVisibility();

    // Retained, so an image someone removed from the item is never a dangling pointer here.
    Node* m_normalImage = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

}  // namespace engine
