/*
 * Runs the dress-up stage from its intro to the finish page. A category button opens a picker, the
 * picker reports one item, and that item lands on the dog (glasses) or on the background (extras
 * and models). init lays everything out in its starting state, and the animations begin once the
 * scene transition has ended. Category buttons and placed items are held by references taken here,
 * which have to be given back; the picker pointer owns nothing, so it is cleared whenever a picker
 * leaves. Going on to the finish page changes this same layer instead of opening another scene.
 */
#include "DressUp/DressUpLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "Component/GridlarkHelper.h"
#include "Component/ScreenFit.h"
#include "Component/ShownBand.h"
#include "Component/VornActionManager.h"
#include "Component/VornVisibleRect.h"
#include "DressUp/CategoryLayer.h"
#include "DressUp/CheerChild.h"
#include "DressUp/DressFinishPage.h"
#include "DressUp/DressPhoto.h"
#include "DressUp/MovableItem.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/SceneFactory.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePrefetcher.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr int kButtonsZOrder = 4;
constexpr int kParticleLayerZOrder = 3;
constexpr int kPickerZOrder = 3;
constexpr int kGlassesZOrder = 10;
constexpr int kDecorationZOrder = 100;
constexpr int kStarBlinkZOrder = 20;
constexpr float kIntroScaleRise = 0.4f;
// Where the dog stands on the stage and on the finish page, in the background's coordinates.
const engine::Vec2 kDogPlace(473.f, 454.5f);
const engine::Vec2 kDogFinishPlace(565.f, 400.f);
constexpr float kRightMargin = 150.f;
constexpr const char* kFireWorkTimer = "updateFireWork";

struct CategoryButton {
    int tag;
    const char* stem;
    float x;
    float y;
};
// The category buttons slide in this far from their start off the left edge.
constexpr float kCategorySlide = 200.f;
constexpr CategoryButton kCategoryButtons[] = {
    {DressUpLayer::kCategoryExtras, "Content/finishpage/cup", -100.f, 565.f},
    {DressUpLayer::kCategoryGlasses, "Content/finishpage/glasses", -100.f, 435.f},
    {DressUpLayer::kCategoryModels, "Content/finishpage/person", -100.f, 299.f},
};

struct CheerSound {
    const char* picture;
    MusicDefine sound;
};
constexpr CheerSound kCheerSounds[] = {
    {"Content/dress/model/1.png", kSoundDecoration3},
    {"Content/dress/model/2.png", kSoundDecoration4},
    {"Content/dress/model/3.png", kSoundDecoration2},
};

// The extras that wave between their picture and its "_1" partner.
constexpr int kAnimatedExtras[] = {2, 27, 28, 29};

// a + r mod (b - a + 1): both ends included.
int randomBetween(int a, int b) {
    return a + static_cast<int>(lrand48() % (b - a + 1));
}

// An image item whose normal and pressed pictures are the same file; null if it is missing.
engine::MenuItem* stateItem(const std::string& file) {
    engine::Sprite* normal = engine::Sprite::create(file);
    engine::Sprite* pressed = engine::Sprite::create(file);
    if (!normal || !pressed) return nullptr;
    return engine::MenuItemSprite::create(normal, pressed);
}

}  // namespace

engine::Scene* DressUpLayer::scene() {
    return sceneHolding(create());
}

DressUpLayer* DressUpLayer::create() {
    return initialisedOrNull(new DressUpLayer());
}

DressUpLayer::~DressUpLayer() {
    for (engine::MenuItemToggle* button : m_vCategoryButtons)
        button->release();
    _clearPlacedItems();
}

bool DressUpLayer::init() {
    if (!initWithBgFileName("Content/dress/bg_ipad.jpg")) return false;

    m_pButtons = ButtonsLayer::create();
    if (m_pButtons) {
        m_pButtons->setDelegate(this);
        m_pButtons->setResetVisible(true);
        m_pButtons->setHomeVisible(false);
        addChild(m_pButtons, kButtonsZOrder);
    }

    // Starts enlarged and fully transparent; _startUIAnimation fades it in and takes the same
    // amount off again, so a scale of 1 goes to 1.4 here and returns to 1.
    if (m_pBg) {
        m_pBg->setScale(m_pBg->getScale() + kIntroScaleRise);
        m_pBg->setOpacity(0);
    }
    _initContent();
    _initUI();
    return true;
}

void DressUpLayer::_initContent() {
    // The dog and every decoration live in the background's picture space.
    if (m_pBg) m_pDog = GridlarkHelper::AddSprite("Content/dress/model.png", m_pBg, kDogTag, kDogTag);
    if (m_pDog) {
        // On screens much wider than 4:3 the dog comes down just far enough to keep its cap on screen.
        const float top = kDogPlace.y + m_pDog->getContentSize().height * (1.f - m_pDog->getAnchorPoint().y);
        // Remembered because _next measures from here how far the dog moves. The position has to
        // be set before leftAppear, which slides the dog to where it stands.
        m_dogDressPlace = engine::Vec2(kDogPlace.x, kDogPlace.y + ShownBand::dropToFit(top));
        m_pDog->setPosition(m_dogDressPlace);
        VornActionManager::leftAppear(m_pDog, 1.25f);
    } else {
        engine::log("DressUpLayer: no dog on the stage, so no item can be placed");
    }
    m_pParticleLayer = engine::Node::create();
    addChild(m_pParticleLayer, kParticleLayerZOrder);
}

void DressUpLayer::_initUI() {
    const engine::Vec2 offset = VornVisibleRect::getDesignOffset();
    m_pCategoryMenu = engine::Menu::create();
    m_pCategoryMenu->setPosition(0.f, 0.f);
    for (const CategoryButton& entry : kCategoryButtons) {
        const std::string stem = entry.stem;
        engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
            [this](engine::Ref* sender) { itemDidSelected(sender); },
            {stateItem(stem + ".png"), stateItem(stem + "_s.png")});
        if (!toggle) continue;
        toggle->setTag(entry.tag);
        m_pCategoryMenu->addChild(toggle);
        // Kept whole on screen where it comes to rest, then started off to the left of it.
        toggle->setPosition(entry.x + kCategorySlide, entry.y + offset.y - 40.f);
        ScreenFit::keepInControlArea(toggle);
        // The slide in _itemAnimation is a relative move by the same kCategorySlide, so it ends
        // exactly at the fitted place. With an offset of 0 and no fitting needed, the extras
        // button starts at x = -100 and rests at (100, 525).
        toggle->setPositionX(toggle->getPositionX() - kCategorySlide);
        // The vector holds its own reference, given back in the destructor.
        toggle->retain();
        m_vCategoryButtons.push_back(toggle);
    }
    addChild(m_pCategoryMenu, 0);
}

void DressUpLayer::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    VornAds::requestAds();
    _startUIAnimation();
    // Pictures on screen keep their textures; the balloons then load into a fresh cache.
    engine::TextureCache::getInstance()->removeAllTextures();
    // Has to follow the clearing, which would drop whatever had been prefetched before it.
    _preloadQiQiu();
}

void DressUpLayer::_startUIAnimation() {
    if (m_pBg) {
        m_pBg->runAction(engine::FadeIn::create(0.35f));
        m_pBg->runAction(engine::ScaleTo::create(0.5f, m_pBg->getScale() - kIntroScaleRise));
    }
    scheduleOnce([this](float) { _itemAnimation(); }, 0.75f, "_itemAnimation");
}

void DressUpLayer::_itemAnimation() {
    for (size_t i = 0; i < m_vCategoryButtons.size(); ++i) {
        // Staggered by 0.3 s: three buttons wait 0, 0.3 and 0.6 s, and the last lands 1.25 s after
        // the first sets off.
        m_vCategoryButtons[i]->runAction(
            engine::Sequence::create({engine::DelayTime::create(static_cast<float>(i) * 0.3f),
                                      engine::EaseBounceOut::create(engine::MoveBy::create(
                                          0.65f, engine::Vec2(kCategorySlide, 0.f)))}));
    }
}

void DressUpLayer::_preloadQiQiu() {
    // Decoded off the frame; the finish page decodes any that are not in yet itself. The balloons
    // come first, so they share a page; the finish page's large pictures (each a texture of its own)
    // follow.
    std::vector<std::string> pictures;
    for (int i = 0; i < DressFinishPage::kBalloonPictureCount; ++i)
        pictures.push_back(DressFinishPage::balloonPicture(i));
    pictures.insert(pictures.end(), {DressFinishPage::kBackgroundPicture, DressFinishPage::kFramePicture,
                                     AdsLoadingLayer::kPicture});
    engine::TexturePrefetcher::getInstance()->prefetch(pictures);
}

void DressUpLayer::itemDidSelected(engine::Ref* sender) {
    // The sender keeps the state it has just taken while the rest go back to 0, so at most one
    // button is left in state 1.
    for (engine::MenuItemToggle* button : m_vCategoryButtons)
        if (button != sender) button->setSelectedIndex(0);
    _checkSelectItem();
}

void DressUpLayer::_checkSelectItem() {
    // Stays -1 when no button is in state 1, as when the chosen one has been switched off again;
    // the open picker is then closed and no other opens.
    int category = -1;
    for (engine::MenuItemToggle* button : m_vCategoryButtons)
        if (button->getSelectedIndex() == 1) category = button->getTag();
    _showCategoryLayer(category);
}

void DressUpLayer::_showCategoryLayer(int category) {
    engine::log("_showCategoryLayer=> %d", category);
    // The old picker slides out and frees itself, so the pointer is dropped at once. It can still
    // be on the stage, under the same tag, when the next one is added.
    if (m_pCategoryLayer) {
        m_pCategoryLayer->disMiss();
        m_pCategoryLayer = nullptr;
    }
    if (category == -1) return;
    engine::log("---------%d", category);
    m_pCategoryLayer = CategoryLayer::create(category);
    if (!m_pCategoryLayer) return;
    // Delegate, tag and z-order are set before showInNode, which adds the panel with the tag and
    // z-order it already has.
    m_pCategoryLayer->setDelegate(this);
    m_pCategoryLayer->setTag(kPickerTag);
    m_pCategoryLayer->setLocalZOrder(kPickerZOrder);
    m_pCategoryLayer->showInNode(this);
}

void DressUpLayer::onCategoryItemDidSelect(int category, const std::string& pictureName,
                                           const engine::Vec2& point, int itemNumber) {
    // The picker slides out by itself after its report; dropping the pointer keeps a later
    // _showCategoryLayer from using a freed panel.
    m_pCategoryLayer = nullptr;
    for (engine::MenuItemToggle* button : m_vCategoryButtons)
        button->setSelectedIndex(0);

    // x first, then y.
    const auto x = static_cast<float>(randomBetween(200, 800));
    const auto y = static_cast<float>(randomBetween(200, 600));
    // The item starts here, not at the tap, which is only logged. The same numbers mean different
    // spaces: the dog's own coordinates for glasses, the background's for extras and models.
    const engine::Vec2 dropPoint(x, y);
    if (category == kCategoryGlasses)
        _placeGlasses(pictureName, dropPoint);
    else if (category == kCategoryExtras || category == kCategoryModels)
        _placeDecoration(category, pictureName, dropPoint, itemNumber);
    engine::log("onCategoryItemDidSelect = %d, %s, %f, %f", category, pictureName.c_str(),
                static_cast<double>(point.x), static_cast<double>(point.y));
}

void DressUpLayer::_placeGlasses(const std::string& pictureName, const engine::Vec2& dropPoint) {
    if (!m_pDog) return;
    if (engine::Node* old = m_pDog->getChildByTag(kGlassesTag)) {
        // Retagged so that a lookup of kGlassesTag finds the new pair while the old one is still
        // shrinking for 0.35 s; otherwise a quick second choice could pick the old pair again.
        old->setTag(kOldGlassesTag);
        old->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.35f, 0.f), engine::RemoveSelf::create()}));
    }
    engine::log("pItemName = %s", pictureName.c_str());
    engine::Sprite* glasses = GridlarkHelper::AddSprite(pictureName, m_pDog, kGlassesZOrder, kGlassesTag);
    if (!glasses) return;
    glasses->setPosition(dropPoint);
    // Waits 0.8 s at the random spot, then flies for 0.5 s to its place in the dog's coordinates,
    // so the stars come after 1.3 s. As the dog's child, the pair follows it to the finish page
    // without a shift of its own.
    glasses->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.8f), engine::MoveTo::create(0.5f, engine::Vec2(155.f, 226.f)),
         engine::CallFuncN::create([this](engine::Node* node) { _callStarBlink(node); })}));
}

void DressUpLayer::_placeDecoration(int category, const std::string& pictureName,
                                    const engine::Vec2& dropPoint, int itemNumber) {
    if (!m_pBg) return;
    // A model whose picture fails to load gives a null child and, as the category is not extras, a
    // null item too: nothing is placed.
    CheerChild* child = category == kCategoryModels ? CheerChild::create(pictureName) : nullptr;
    MovableItem* item = child                         ? child
                        : category == kCategoryExtras ? MovableItem::create(pictureName)
                                                      : nullptr;
    if (!item) return;

    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    item->setTouchable(true);
    item->addItemTouchDelegate(this);
    if (child) child->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The spot is drawn over the whole stage; where the screen shows only part of it, the item comes
    // in just far enough to be seen whole once popped in.
    item->setPosition(ShownBand::keepInside(dropPoint, item->getContentSize()));
    item->setScale(0.f);
    // Leaves the rightmost 150 units out of the rectangle given to the item: a visible width of
    // 1024 gives 874.
    item->setMoveRect(engine::Rect(origin.x, origin.y, visible.width - kRightMargin, visible.height));
    m_pBg->addChild(item, kDecorationZOrder);

    if (child) {
        child->startCheerAnimation();
        for (const CheerSound& entry : kCheerSounds)
            if (pictureName == entry.picture) SoundUtil::getInstance()->playEffect(entry.sound);
    }
    // Grows to 1.1 in 0.5 s, settles at 1 in another 0.1 s, and sets off the stars at 0.6 s.
    item->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.1f, 1.f),
         engine::CallFuncN::create([this](engine::Node* node) { _callStarBlink(node); })}));

    // Item numbers count from 1 in each category, so the child test matters: model 2 shares its
    // number with a waving extra and would otherwise be given that extra's pictures. Two frames of
    // 0.35 s make a loop of 0.7 s.
    if (!child && std::find(std::begin(kAnimatedExtras), std::end(kAnimatedExtras), itemNumber) !=
                      std::end(kAnimatedExtras)) {
        char first[48];
        char second[48];
        std::snprintf(first, sizeof first, "Content/dress/extras/%d.png", itemNumber);
        std::snprintf(second, sizeof second, "Content/dress/extras/%d_1.png", itemNumber);
        engine::Animation* animation = engine::Animation::create();
        animation->addSpriteFrameWithFileName(first);
        animation->addSpriteFrameWithFileName(second);
        animation->setDelayPerUnit(0.35f);
        animation->setRestoreOriginalFrame(true);
        item->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }

    // These references let a reset or _next reach the item later. A child stands in both lists
    // with one reference for each, matching the two releases in _clearPlacedItems.
    item->retain();
    m_vPlacedItems.push_back(item);
    if (child) {
        child->retain();
        m_vCheerChildren.push_back(child);
    }
}

void DressUpLayer::_callStarBlink(engine::Node* node) {
    SoundUtil::getInstance()->playEffect(kSoundAllStar);
    engine::ParticleSystem* blink = m_starBlink.create();
    if (!blink) return;
    const engine::Size& size = node->getContentSize();
    // Spreads the stars by 40 % of the size either side of the centre: a picture 200 wide gives 80
    // each way.
    blink->setPosVar(engine::Vec2(size.width * 0.4f, size.height * 0.4f));
    blink->setAutoRemoveOnFinish(true);
    // The node may hang on the dog or on the background, so its centre goes through world space to
    // reach the particle layer's coordinates.
    const engine::Vec2 world = node->convertToWorldSpace(GridlarkHelper::getNodeCenterLocal(node));
    blink->setPosition(m_pParticleLayer->convertToNodeSpace(world));
    m_pParticleLayer->addChild(blink, kStarBlinkZOrder);
}

void DressUpLayer::itemTouchDidBegan(ItemBase* item, engine::Touch*) {
    // Asking for the z-order it already has makes the item the latest arrival at that order, so
    // the touched decoration comes in front of the others at 100.
    if (item && item->getParent()) item->getParent()->reorderChild(item, item->getLocalZOrder());
}

void DressUpLayer::onButtonClicked(engine::Node* node) {
    if (!node) return;
    switch (node->getTag()) {
        case ButtonsLayer::kTagPhoto:
            _share();
            break;
        case ButtonsLayer::kTagReset:
            _resetAllDress();
            break;
        case ButtonsLayer::kTagNext:
            _next();
            break;
        default:
            break;
    }
}

void DressUpLayer::_resetAllDress() {
    for (size_t i = 0; i < m_vPlacedItems.size(); ++i) {
        // Item i waits 0.05 + 0.1 i seconds and shrinks for 0.15 s: the third starts at 0.25 s and
        // is gone at 0.4 s.
        m_vPlacedItems[i]->runAction(
            engine::Sequence::create({engine::DelayTime::create(static_cast<float>(i) * 0.1f + 0.05f),
                                      engine::ScaleTo::create(0.15f, 0.f), engine::RemoveSelf::create()}));
    }
    // Only the references held here go now; the background keeps the items alive until RemoveSelf
    // takes each one off. With the list empty, a second reset does not animate them again.
    _clearPlacedItems();
    // Glasses are not in the list; they vanish at once, without shrinking.
    if (m_pDog) m_pDog->removeChildByTag(kGlassesTag);
}

void DressUpLayer::_clearPlacedItems() {
    for (MovableItem* item : m_vPlacedItems)
        item->release();
    m_vPlacedItems.clear();
    for (CheerChild* child : m_vCheerChildren)
        child->release();
    m_vCheerChildren.clear();
}

void DressUpLayer::_next() {
    SoundUtil::getInstance()->playEffect(kSoundYeah);
    runAction(engine::Blink::create(0.5f, 2));

    DressFinishPage::dressBackground(m_pBg);
    if (m_pDog) {
        // A slide-in still under way would carry the dog past its place on the finish page.
        m_pDog->stopAllActions();
        m_pDog->setPosition(kDogFinishPlace);
    }
    _qiqiuAnimation();

    if (m_pButtons) {
        m_pButtons->setResetVisible(false);
        m_pButtons->setHomeVisible(true);
        m_pButtons->setShareVisible();
        m_pButtons->setNextHidden();
    }
    m_pCategoryMenu->setVisible(false);
    _startFireWork();

    // As far as the dog moved from where it was dressed ((+92, -54.5) on 4:3), so every decoration
    // keeps its place on the dog.
    const engine::Vec2 shift = kDogFinishPlace - (m_pDog ? m_dogDressPlace : kDogPlace);
    // A dog lowered by 40 on a wide screen was dressed at y = 414.5, so the shift there is (92,
    // -14.5). The glasses need none, since they move with the dog.
    for (MovableItem* item : m_vPlacedItems) {
        item->setTouchable(false);
        item->setPosition(item->getPosition() + shift);
    }

    // Every picker goes, one still sliding out included; the open one must not be left dangling.
    while (engine::Node* picker = getChildByTag(kPickerTag))
        picker->removeFromParentAndCleanup(true);
    m_pCategoryLayer = nullptr;

    // Over the whole scene, so the loading picture covers the bar and the fireworks too.
    engine::Node* scene = getParent() ? getParent() : this;
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, scene, 0);
}

void DressUpLayer::_qiqiuAnimation() {
    DressFinishPage::releaseBalloons(this);
}

void DressUpLayer::_startFireWork() {
    schedule([this](float dt) { updateFireWork(dt); }, kFireWorkTimer, kFireWorkInterval);
}

void DressUpLayer::updateFireWork(float) {
    DressFinishPage::burstFireWorks(this, m_fireWork);
}

void DressUpLayer::_share() {
    engine::log("share......m_bClicked = %d", m_bClicked ? 1 : 0);
    if (m_bClicked) return;
    // Set before the photo is taken and cleared by the timer kClickLockSeconds later, whether or
    // not the photo succeeded, so taps in between take no second one.
    m_bClicked = true;
    const std::string path = DressPhoto::take(this, m_pButtons);
    // A failed save returns an empty path and leaves the last good one in place.
    if (!path.empty()) m_sLastPhotoPath = path;
    scheduleOnce([this](float) { _allowClick(); }, kClickLockSeconds, "_allowClick");
}

void DressUpLayer::_allowClick() {
    m_bClicked = false;
}
