#pragma once

#include <string>

#include "DressUp/SelectBaseLayer.h"

class CategoryLayerDelegate;

// The item picker of one decoration category (100 extras, 101 glasses, 102 models): slides in from
// the right, reports at most one chosen item to its delegate, then slides out and frees itself. Once
// dismissed it reports nothing.
class CategoryLayer : public SelectBaseLayer {
public:
    static constexpr int kFirstCategory = 100;
    static constexpr int kCategoryCount = 3;
    static constexpr float kOvershoot = 80.f;

    // Null (logged) for a category other than 100, 101 or 102.
    static CategoryLayer* create(int category);
    const char* getClassName() const override { return "CategoryLayer"; }
    bool initWithCategory(int category);

    // Not owned; null for none.
    void setDelegate(CategoryLayerDelegate* delegate) { m_pDelegate = delegate; }
    // Adds the panel to `node`, keeping the tag and z-order set on it, and slides it in.
    void showInNode(engine::Node* node);
    // Slides the panel out and removes it; a panel already on its way out is left to it.
    void disMiss() { _disMiss(); }

    int getCategory() const { return kFirstCategory + m_iCategoryIndex; }
    bool isSelectionAllowed() const { return m_bSelectionAllowed; }

    int _getCount() override;
    int _getRow() override;
    int _getCol() override;
    int _getCellWidth() override;
    int _getCellHeight() override;
    int _getMarginVertical() override;
    int _getMarginHorizon() override;
    int _getItemXByInx(int index) override;
    int _getItemYByInx(int index) override;

protected:
    engine::Node* _cellAtinx(int index) override;
    void _itemDidSelect(int index, const engine::Vec2& point) override;

private:
    CategoryLayer() = default;
    void _disMiss();
    std::string _itemFile(const char* folder, int index) const;

    int m_iCategoryIndex = 0;
    CategoryLayerDelegate* m_pDelegate = nullptr;
    bool m_bSelectionAllowed = false;
    bool m_bDismissing = false;
};
