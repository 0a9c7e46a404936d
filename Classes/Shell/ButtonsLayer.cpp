#include "Shell/ButtonsLayer.h"

#include <initializer_list>

#include "Component/CaptionedButton.h"
#include "Component/GridlarkHelper.h"
#include "Component/ScreenFit.h"
#include "Component/VornActionManager.h"
#include "Component/VornVisibleRect.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/ButtonsDelegate.h"
#include "Shell/Dialog.h"
#include "Shell/GameController.h"
#include "Shell/NotifyNames.h"
#include "Shell/SoundUtil.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/render/TextureCache.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr float kTopY = 706.f;
constexpr float kBottomY = 60.f;
constexpr float kBottomLift = 100.f;
constexpr float kRightInset = 60.f;
constexpr int kDialogZOrder = 1000;
constexpr const char* kPhotoPicture = "Content/UI/photo.png";
// The stand-in photo button: the bar's pictures' size, with a caption.
const engine::Size kBareButtonSize(100.f, 100.f);
constexpr float kBareCaptionSize = 28.f;
// 2^32 - 2 laps: for ever in practice, yet a finite action the tag can find.
constexpr unsigned int kPulseLaps = 4294967294u;
constexpr float kPulseGrowth = 1.1f;

}  // namespace

// The new layer holds one reference: a failed init gives it back at once, while success leaves it
// to the autorelease pool, so the caller must add it to a parent to keep it.
ButtonsLayer* ButtonsLayer::create() {
    auto* layer = new ButtonsLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ButtonsLayer::init() {
    if (!engine::Layer::init()) return false;
    m_pHome = makeButton("Content/UI/home.png", kTagHome, kTopY, 0.f);
    m_pPhoto = makePhotoButton();
    m_pReset = makeButton("Content/UI/reset.png", kTagReset, kTopY, 0.f);
    m_pNext = makeButton("Content/UI/right.png", kTagNext, kBottomY, kBottomLift);
    if (m_pPhoto) m_pPhoto->setVisible(false);
    if (m_pReset) m_pReset->setVisible(false);

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0.f, 0.f);
    // A missing picture was logged when its button failed; the bar goes on without it.
    for (engine::MenuItem* item :
         std::initializer_list<engine::MenuItem*>{m_pHome, m_pPhoto, m_pReset, m_pNext})
        if (item) menu->addChild(item);
    addChild(menu);
    // Narrower than 4:3 the corners of the real design area are off screen, and cutouts may cover the
    // screen's own: each button is kept whole and clear at the largest it pulses to.
    for (engine::Node* item : menu->getChildren()) {
        const float scale = item->getScale();
        item->setScale(scale * kPulseGrowth);
        ScreenFit::keepInControlArea(item);
        item->setScale(scale);
    }
    return true;
}

engine::MenuItemSprite* ButtonsLayer::makeButton(const char* file, int tag, float y, float lift) {
    // One log line for a missing picture, rather than one for each of the button's three sprites.
    if (!engine::TextureCache::getInstance()->addImage(file)) return nullptr;
    engine::MenuItemSprite* item = GridlarkHelper::menuItemSprite(file);
    if (!item) return nullptr;
    place(item, tag, y, lift);
    return item;
}

engine::MenuItem* ButtonsLayer::makePhotoButton() {
    if (engine::MenuItem* photo = makeButton(kPhotoPicture, kTagPhoto, kBottomY, kBottomLift)) return photo;
    // The finish page ends on this button: without it the chain could not be finished.
    engine::log("ButtonsLayer: a bare photo button stands in");
    engine::MenuItem* photo = CaptionedButton::create("Photo", kBareButtonSize, kBareCaptionSize, nullptr);
    if (photo) place(photo, kTagPhoto, kBottomY, kBottomLift);
    return photo;
}

void ButtonsLayer::place(engine::MenuItem* item, int tag, float y, float lift) {
    item->setTag(tag);
    item->setCallback([this](engine::Ref* sender) { _onBtnClicked(sender); });
    VornVisibleRect::setPosition(item, VornVisibleRect::getRealDesignSize().width - kRightInset, y, false,
                                 false, true);
    item->setPositionY(item->getPositionY() + lift);
}

void ButtonsLayer::onEnter() {
    engine::Layer::onEnter();
    // The observer captures this layer, so onExit has to remove it; a later notice could otherwise
    // call into a layer that is gone.
    engine::NotificationCenter::getInstance()->addObserver(
        this, kNotifyShowNextNotice, [this](engine::Ref*) { setNextVisible(true, true); });
}

void ButtonsLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kNotifyShowNextNotice);
    engine::Layer::onExit();
}

void ButtonsLayer::setNextHidden() {
    if (m_pNext) m_pNext->setVisible(false);
}

void ButtonsLayer::setNextVisible(bool visible, bool pulse) {
    if (!m_pNext || m_pNext->getActionByTag(kPulseActionTag)) return;
    m_pNext->setVisible(visible);
    if (!pulse) return;
    const float scale = m_pNext->getScale();
    engine::Action* swing =
        engine::Repeat::create(engine::Sequence::create({engine::ScaleTo::create(0.4f, scale * kPulseGrowth),
                                                         engine::ScaleTo::create(0.4f, scale * 0.9f)}),
                               kPulseLaps);
    swing->setTag(kPulseActionTag);
    m_pNext->runAction(swing);
}

void ButtonsLayer::setResetVisible(bool visible) {
    if (m_pReset) m_pReset->setVisible(visible);
}

void ButtonsLayer::setHomeVisible(bool visible) {
    if (m_pHome) m_pHome->setVisible(visible);
}

void ButtonsLayer::setShareVisible() {
    if (m_pPhoto) m_pPhoto->setVisible(true);
}

void ButtonsLayer::_onBtnClicked(engine::Ref* sender) {
    engine::log("ButtonsLayer::_onBtnClicked");
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    button->runAction(VornActionManager::getJellyAction());
    switch (button->getTag()) {
        case kTagHome:
            confirmHome();
            break;
        case kTagNext:
            // A repeated press has had its animation above but ends here, without sound or report.
            // The flag is never cleared, so next works once per bar.
            if (m_bNextUsed) return;
            m_bNextUsed = true;
            break;
        default:
            break;
    }
    SoundUtil::getInstance()->playEffect(kSoundButton);
    // For home this report goes out before the question is answered, so the delegate must not take
    // it as a yes.
    if (m_pDelegate) m_pDelegate->onButtonClicked(button);
}

// Either answer undoes the silence made here by restarting the music and resuming the effects.
// Neither reads the user data.
void ButtonsLayer::confirmHome() {
    SoundUtil::getInstance()->stopBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
    // Null while another dialog is up: the music then waits for that dialog's answer.
    Dialog* dialog = Dialog::create(engine::Size(580.f, 450.f), reinterpret_cast<void*>(1), 2);
    if (!dialog) return;
    dialog->setContentText("Are you sure you want to start over?");
    dialog->setCallback(this);
    // The question covers the whole scene, so it hangs in the scene layer rather than in the bar.
    engine::Node* host = getParent() ? getParent() : this;
    host->addChild(dialog, kDialogZOrder);
}

void ButtonsLayer::onNegativeClick(void*) {
    SoundUtil::getInstance()->playBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
}

// The sound is restored first, whether or not a scene follows: enterHomeScene returns null when
// home is already on its way or could not be built, and then no loading screen is shown.
void ButtonsLayer::onPositiveClick(void*) {
    SoundUtil::getInstance()->playBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    engine::Scene* home = GameController::getInstance()->enterHomeScene();
    if (home) AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, home, 0);
}
