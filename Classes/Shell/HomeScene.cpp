/*
 * Builds a menu of up to three buttons that share one callback, which tells them apart by tag and
 * carries out what each asks for. init places the buttons but leaves Play with no height, so Play
 * appears once the incoming transition has finished and its entrance animation runs. The sound
 * button's picture is derived from SoundUtil's switch, so the switch has to change before the
 * picture is looked up. The back key opens a dialog with this layer as its callback, and the
 * answer arrives in onNegativeClick or onPositiveClick.
 */
#include "Shell/HomeScene.h"

#include <algorithm>

#include "Component/CaptionedButton.h"
#include "Component/GridlarkHelper.h"
#include "Component/ScreenFit.h"
#include "Component/VornActionManager.h"
#include "Component/VornVisibleRect.h"
#include "Shell/CFSystemFunction.h"
#include "Shell/Dialog.h"
#include "Shell/GameController.h"
#include "Shell/SceneFactory.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kSoundOnPicture = "Content/play/sound_on.png";
constexpr const char* kSoundOffPicture = "Content/play/sound_off.png";
constexpr const char* kPlayPicture = "Content/play/play.png";
// The stand-in Play button: the picture's size, with a caption the child can see.
const engine::Size kBarePlaySize(240.f, 240.f);
constexpr float kBarePlayFontSize = 60.f;
constexpr float kSideButtonY = 100.f;
constexpr int kDialogZOrder = 9999;

// Reads the switch anew on each call, so init shows the stored state and switchSoundOn gets the
// new one after flipping it.
const char* soundPicture() {
    return SoundUtil::getInstance()->isSoundOn() ? kSoundOnPicture : kSoundOffPicture;
}

}  // namespace

engine::Scene* HomeScene::scene() {
    return sceneHolding(create());
}

HomeScene* HomeScene::create() {
    return initialisedOrNull(new HomeScene());
}

// Only a failing base layer or menu makes this fail; a side button without its picture is left
// null and skipped from here on.
bool HomeScene::init() {
    if (!initWithBgFileName("Content/play/bg_play.jpg")) return false;
    const engine::Vec2 offset = VornVisibleRect::getDesignOffset();
    const engine::Vec2 centre = VornVisibleRect::getDesignCeneter();

    m_pPlay = makePlayButton();
    VornVisibleRect::setPosition(m_pPlay, centre.x, centre.y, false, false, true);
    // A flat line until the entrance animation unfolds it.
    m_pPlay->setScale(30.f, 0.f);
    m_pSound = makeButton(soundPicture(), kTagSound);
    // 159 and 865 add up to 1024, so the side buttons mirror each other about x = 512. The offset
    // spreads them on wider screens: with offset.x = 40 they are given 119 and 905.
    if (m_pSound) VornVisibleRect::setPosition(m_pSound, 159.f - offset.x, kSideButtonY, false, false, true);
    m_pMoreGames = makeButton("Content/play/moregames.png", kTagMoreGames);
    if (m_pMoreGames)
        VornVisibleRect::setPosition(m_pMoreGames, 865.f + offset.x, kSideButtonY, false, false, true);

    m_pMenu = engine::Menu::create();
    if (!m_pMenu) return false;
    // The casts give the braced list a single element type; MenuItem and MenuItemSprite pointers
    // mixed would not compile here.
    for (engine::MenuItem* item :
         {m_pPlay, static_cast<engine::MenuItem*>(m_pSound), static_cast<engine::MenuItem*>(m_pMoreGames)})
        if (item) m_pMenu->addChild(item);
    // The buttons move with their menu, so it gets its final place before the side buttons are
    // fitted to the screen.
    addChild(m_pMenu);
    // The bottom flag moves the menu right by the design offset and keeps it on the bottom edge.
    VornVisibleRect::setPosition(m_pMenu, 0.f, 0.f, false, true, false);
    // On screens narrower than 4:3 the real design area's sides are off screen, and cutouts may cover
    // the screen's own: the side buttons move in until they are whole and clear.
    ScreenFit::keepInControlArea(m_pSound);
    ScreenFit::keepInControlArea(m_pMoreGames);
    return true;
}

engine::MenuItemSprite* HomeScene::makeButton(const char* file, int tag) {
    // One log line for a missing picture, rather than one for each of the button's three sprites.
    if (!engine::TextureCache::getInstance()->addImage(file)) return nullptr;
    engine::MenuItemSprite* item = GridlarkHelper::menuItemSprite(file);
    if (!item) return nullptr;
    item->setTag(tag);
    item->setCallback([this](engine::Ref* sender) { onBtnClicked(sender); });
    return item;
}

// Carries the same tag and callback with or without the picture, so onBtnClicked treats both kinds
// of Play alike.
engine::MenuItem* HomeScene::makePlayButton() {
    if (engine::MenuItem* play = makeButton(kPlayPicture, kTagPlay)) return play;
    engine::log("HomeScene: a bare Play button stands in");
    engine::MenuItem* play = CaptionedButton::create("Play", kBarePlaySize, kBarePlayFontSize,
                                                     [this](engine::Ref* sender) { onBtnClicked(sender); });
    if (play) play->setTag(kTagPlay);
    return play;
}

void HomeScene::onEnter() {
    GameLayerBase::onEnter();
    VornAds::removeAds();
}

void HomeScene::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    _startPlayAnimation();
}

void HomeScene::_startPlayAnimation() {
    if (m_pPlay) {
        engine::Node* play = m_pPlay;
        // The breathing never ends, so it is started by a callback as an action of its own once
        // the entrance steps are through.
        m_pPlay->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.2f),
            engine::ScaleTo::create(0.05f, 1.f),
            VornActionManager::getJellyAction(),
            engine::CallFunc::create([this, play] { buttonAnimation(play); }),
        }));
    }
    if (m_pSound)
        m_pSound->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.4f), VornActionManager::getJellyAction()}));
    if (m_pMoreGames)
        m_pMoreGames->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.6f), VornActionManager::getJellyAction()}));
}

void HomeScene::buttonAnimation(engine::Node* node) {
    // One breath takes 2 s. Both targets are absolute scales, so the size cannot drift however
    // often it repeats.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(1.f, 1.1f), engine::ScaleTo::create(1.f, 1.f)})));
}

void HomeScene::onBtnClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    SoundUtil::getInstance()->playEffect(kSoundButton);
    button->runAction(VornActionManager::getJellyAction());
    switch (button->getTag()) {
        case kTagPlay:
            GameController::getInstance()->enterSleepScene();
            break;
        case kTagSound:
            switchSoundOn();
            break;
        case kTagMoreGames:
            engine::log("showMore()1");
            CFSystemFunction().showMoreGame();
            break;
        default:
            break;
    }
}

void HomeScene::switchSoundOn() {
    // Flip first: soundPicture below must already see the new state.
    SoundUtil::getInstance()->changeMusic();
    if (!m_pSound) return;
    // A missing picture was logged by the sprite; the button keeps the one it shows.
    engine::Sprite* normal = engine::Sprite::create(soundPicture());
    if (!normal) return;
    // Both sprites are made before either is installed, so a failure here cannot leave the button
    // with two different pictures.
    engine::Sprite* selected = engine::Sprite::create(soundPicture());
    if (!selected) return;
    // The pressed look is the same picture darkened to 166/255, about 65 % of its brightness.
    selected->setColor(engine::Color3B(166, 166, 166));
    m_pSound->setNormalImage(normal);
    m_pSound->setSelectedImage(selected);
}

void HomeScene::keyBackClicked() {
    engine::log("HomeScene::onKeyBack()");
    Dialog* dialog = Dialog::create(engine::Size(580.f, 450.f), nullptr, 2);
    if (!dialog) return;
    dialog->setContentText("Are you sure you want to quit the game?");
    dialog->setCallback(this);
    addChild(dialog, kDialogZOrder);
}

// The base version, which restarts sound, is not called, because this scene's back key stops none.
void HomeScene::onNegativeClick(void*) {}

void HomeScene::onPositiveClick(void*) {
    // The session is closed before the director is told to end the game.
    CFSystemFunction().endSession();
    engine::Director::getInstance()->end();
}
