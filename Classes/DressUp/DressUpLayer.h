#pragma once

#include <string>
#include <vector>

#include "Component/ParticleRecipe.h"
#include "DressUp/CategoryLayerDelegate.h"
#include "DressUp/DressFinishPage.h"
#include "DressUp/ItemTouchDelegate.h"
#include "Shell/ButtonsDelegate.h"
#include "Shell/GameLayerBase.h"

class ButtonsLayer;
class CategoryLayer;
class CheerChild;
class MovableItem;

namespace engine {
class Menu;
class MenuItemToggle;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

// The dress-up game at the end of the chain: three category buttons open item pickers, chosen extras
// and cheering children become draggable decorations on the dog's picture, glasses fly onto its face.
// Reset clears everything; next turns the scene into its finish page (balloons, fireworks, the photo
// button), and the photo saves the page without the bar to the writable folder and the gallery.
class DressUpLayer : public GameLayerBase,
                     public ButtonsDelegate,
                     public CategoryLayerDelegate,
                     public ItemTouchDelegate {
public:
    static constexpr int kCategoryExtras = 100;
    static constexpr int kCategoryGlasses = 101;
    static constexpr int kCategoryModels = 102;
    static constexpr int kDogTag = 2;
    static constexpr int kPickerTag = 500;
    static constexpr int kGlassesTag = 1101;
    // Glasses that are shrinking away after a new pair was chosen.
    static constexpr int kOldGlassesTag = 555;
    static constexpr float kFireWorkInterval = 0.75f;
    static constexpr float kClickLockSeconds = 1.f;

    // A new scene holding a new layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null if initialisation fails.
    static DressUpLayer* create();
    ~DressUpLayer() override;

    const char* getClassName() const override { return "DressUpLayer"; }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // 4 photo, 7 reset, 8 next; the bar handles home itself.
    void onButtonClicked(engine::Node* node) override;
    // Places the chosen item (see _placeGlasses and _placeDecoration).
    void onCategoryItemDidSelect(int category, const std::string& pictureName, const engine::Vec2& point,
                                 int itemNumber) override;
    // Brings the touched decoration in front of its equals.
    void itemTouchDidBegan(ItemBase* item, engine::Touch* touch) override;
    // The target of the category toggles; the tapped one has already flipped.
    void itemDidSelected(engine::Ref* sender);

    // The parts, for tests; the dog is null without the background picture.
    ButtonsLayer* getButtonsLayer() const { return m_pButtons; }
    engine::Sprite* getBackground() const { return m_pBg; }
    engine::Sprite* getDog() const { return m_pDog; }
    engine::Menu* getCategoryMenu() const { return m_pCategoryMenu; }
    engine::Node* getParticleLayer() const { return m_pParticleLayer; }
    const std::vector<engine::MenuItemToggle*>& getCategoryButtons() const { return m_vCategoryButtons; }
    const std::vector<MovableItem*>& getPlacedItems() const { return m_vPlacedItems; }
    const std::vector<CheerChild*>& getCheerChildren() const { return m_vCheerChildren; }
    CategoryLayer* getOpenPicker() const { return m_pCategoryLayer; }
    bool isClickLocked() const { return m_bClicked; }
    // The full path of the last photo written to the writable folder; empty before the first.
    const std::string& getLastPhotoPath() const { return m_sLastPhotoPath; }

private:
    DressUpLayer() = default;
    void _initContent();
    void _initUI();
    void _startUIAnimation();
    void _itemAnimation();
    void _preloadQiQiu();
    void _checkSelectItem();
    void _showCategoryLayer(int category);
    void _placeGlasses(const std::string& pictureName, const engine::Vec2& dropPoint);
    void _placeDecoration(int category, const std::string& pictureName, const engine::Vec2& dropPoint,
                          int itemNumber);
    void _callStarBlink(engine::Node* node);
    void _resetAllDress();
    void _clearPlacedItems();
    void _next();
    void _qiqiuAnimation();
    void _startFireWork();
    void updateFireWork(float dt);
    void _share();
    void _allowClick();

    ButtonsLayer* m_pButtons = nullptr;
    engine::Sprite* m_pDog = nullptr;
    // Where the dog sits while it is dressed; the finish page moves the decorations as far as the dog.
    engine::Vec2 m_dogDressPlace;
    engine::Menu* m_pCategoryMenu = nullptr;
    engine::Node* m_pParticleLayer = nullptr;
    ParticleRecipe m_starBlink{"Particle/starBlink.plist"};
    ParticleRecipe m_fireWork{DressFinishPage::kFireWorkParticle};
    // Retained, in the order extras, glasses, models.
    std::vector<engine::MenuItemToggle*> m_vCategoryButtons;
    // Retained: every decoration placed since the last reset, and the cheering children among them.
    std::vector<MovableItem*> m_vPlacedItems;
    std::vector<CheerChild*> m_vCheerChildren;
    // Not retained: the picker frees itself after its slide-out, so it is forgotten before that.
    CategoryLayer* m_pCategoryLayer = nullptr;
    bool m_bClicked = false;
    std::string m_sLastPhotoPath;
};
