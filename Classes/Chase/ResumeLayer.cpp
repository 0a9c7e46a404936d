/*
 * Spends a life as soon as the panel is created and builds one of two panels from the lives left:
 * game over with a timed trip home, or a revive button under a countdown. The end of the countdown
 * enables the button's menu, and that enabled state is also what the tap-anywhere shortcut checks.
 * Either way of reviving ends in _restartGame, which tells the delegate, slides the panel off and
 * stores the wait for the next panel. The delegate is not used during creation, so it can be set
 * afterwards, before the first tap.
 */
#include "Chase/ResumeLayer.h"

#include <algorithm>
#include <cstdio>

#include "Chase/ResumeLayerDelegate.h"
#include "Component/VornActionManager.h"
#include "Component/VornVisibleRect.h"
#include "Shell/GameController.h"
#include "Shell/PersistKeys.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kFont = "fonts/SWZ721KR.ttf";
constexpr const char* kGameOverFile = "Content/gameover.png";
constexpr const char* kButtonNormalFile = "Content/run/button_2.png";
constexpr const char* kButtonSelectedFile = "Content/run/button_1.png";
constexpr const char* kLivesFile = "Content/run/role_1.png";
constexpr const char* kHomeKey = "_callBackToHomeScene";
constexpr float kHomeDelay = 2.0f;
constexpr float kFadeSeconds = 0.35f;
constexpr float kPopSeconds = 0.35f;
// Without its picture the revive button keeps a size that can still be tapped.
const engine::Size kBareButtonSize(200.f, 200.f);

engine::KeyValueStore* store() {
    return engine::KeyValueStore::getInstance();
}

// The race reads these keys back after a restart of the game, so each write goes to disk at once.
void storeBool(const char* key, bool value) {
    store()->setBoolForKey(key, value);
    store()->flush();
}
void storeInt(const char* key, int value) {
    store()->setIntegerForKey(key, value);
    store()->flush();
}
void storeFloat(const char* key, float value) {
    store()->setFloatForKey(key, value);
    store()->flush();
}

engine::Sprite* spriteOrBlank(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

// Squashed flat and wide, then springing to size and wobbling.
void popIn(engine::Node* node) {
    // The spring ends at scale 1, so a scale set on the node earlier is lost.
    node->setScaleX(30.f);
    node->setScaleY(0.05f);
    node->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopSeconds, 1.f, 1.f), VornActionManager::getJellyAction()}));
}

}  // namespace

ResumeLayer* ResumeLayer::createone() {
    auto* layer = new ResumeLayer();
    if (!layer->init()) {
        // A new object starts with one reference: a failed init gives it back, while success
        // leaves it to the autorelease pool, so the caller must add or retain the panel to keep
        // it.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ResumeLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    initUI();
    return true;
}

void ResumeLayer::showInNode(engine::Node* node) {
    if (!node) {
        engine::log("ResumeLayer::showInNode: no node");
        return;
    }
    node->addChild(this, getLocalZOrder());
}

void ResumeLayer::initUI() {
    // The key reads false until the starting values have been written, then stays true, so later
    // panels keep the stored wait and count. The life count is not set up here; when absent it
    // reads as 0 and leads to game over.
    if (!store()->getBoolForKey(kKeyIsFirstPlay, false)) {
        storeBool(kKeyIsFirstPlay, true);
        storeFloat(kKeyDogWaitTime, 0.f);
        storeInt(kKeyDogWaitTotalCount, 0);
        storeFloat(kKeyCurrentWaitPercent, 100.f);
    }

    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100));
    veil->setOpacity(0);
    veil->runAction(engine::FadeTo::create(kFadeSeconds, 100));
    addChild(veil, 3, kVeilTag);

    // A count already at 0 (or below) has no life to give: it must not turn into a revive panel
    // with negative lives and no end.
    const int lives = std::max(store()->getIntegerForKey(kKeyDogLifeCount, 0) - 1, 0);
    // A stored 3 becomes 2 and the panel shows "x 2"; a stored 1 becomes 0 and ends the game.
    storeInt(kKeyDogLifeCount, lives);

    if (lives == 0) {
        _buildGameOver(veil);
        return;
    }
    // The button comes first: the countdown becomes its child and the lives row takes its position
    // from it.
    _buildReviveButton(veil);
    _buildCountdown();
    popIn(m_pReviveButton);
    _buildLives(veil, lives);
}

void ResumeLayer::_buildGameOver(engine::LayerColor* veil) {
    if (engine::Sprite* picture = engine::Sprite::create(kGameOverFile)) {
        picture->setOpacity(0);
        const engine::Size& design = VornVisibleRect::getDesignSize();
        VornVisibleRect::setPosition(picture, design.width * 0.5f, design.height * 0.5f);
        picture->runAction(engine::FadeIn::create(0.75f));
        veil->addChild(picture);
    }
    // Scheduled outside the picture's branch, so the trip home happens even when the picture is
    // missing.
    scheduleOnce([this](float dt) { _callBackToHomeScene(dt); }, kHomeDelay, kHomeKey);
    m_bFirstTouch = false;
}

void ResumeLayer::_buildReviveButton(engine::LayerColor* veil) {
    auto action = [this](engine::Ref* sender) { _restartGame(dynamic_cast<engine::MenuItem*>(sender)); };
    if (engine::Sprite* normal = engine::Sprite::create(kButtonNormalFile)) {
        m_pReviveButton = engine::MenuItemSprite::create(normal, engine::Sprite::create(kButtonSelectedFile),
                                                         nullptr, action);
    } else {
        m_pReviveButton = engine::MenuItem::create(action);
        m_pReviveButton->setContentSize(kBareButtonSize);
    }
    m_pReviveButton->setTag(kReviveButtonTag);
    VornVisibleRect::setPosition(m_pReviveButton, 515.f, 457.f);

    m_pReviveMenu = engine::Menu::create({m_pReviveButton});
    // With the menu at the veil's origin, the button's position also holds in the veil, where
    // _buildLives uses it to place the lives row.
    m_pReviveMenu->setPosition(0.f, 0.f);
    veil->addChild(m_pReviveMenu);
    // Stays off until _enableDogMenu, so neither the button nor a tap elsewhere can revive during
    // the countdown.
    m_pReviveMenu->setTouchEnabled(false);
}

void ResumeLayer::_buildCountdown() {
    const float percent = store()->getFloatForKey(kKeyCurrentWaitPercent, 0.f);
    const float wait = store()->getFloatForKey(kKeyDogWaitTime, 0.f);
    engine::log("lPercent = %f, lWaitTime = %f", percent, wait);

    // A blank face still gives the bar something to run on, so a missing picture does not keep the
    // button from being enabled.
    engine::Sprite* face = spriteOrBlank(kButtonSelectedFile);
    m_pCountdown = engine::ProgressBar::create(face);
    m_pCountdown->setType(engine::ProgressBar::Type::Radial);
    m_pCountdown->setReverseDirection(true);
    m_pCountdown->setPercentage(percent);
    m_pCountdown->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_pCountdown->setPosition(0.f, 0.f);
    m_pReviveButton->addChild(m_pCountdown);
    // The bar empties from the stored percentage over the stored seconds, and only then is the
    // menu enabled. On the first panel the wait is 0, so the button opens almost at once.
    m_pCountdown->runAction(
        engine::Sequence::create({engine::ProgressFromTo::create(wait, percent, 0.f),
                                  engine::CallFunc::create([this] { _enableDogMenu(); })}));
}

void ResumeLayer::_buildLives(engine::LayerColor* veil, int lives) {
    engine::Sprite* role = spriteOrBlank(kLivesFile);
    role->setPosition(m_pReviveButton->getPosition() + engine::Vec2(-40.f, -160.f));
    char text[32];
    std::snprintf(text, sizeof(text), "x %d", lives);
    m_pLivesLabel = engine::Label::create(text, kFont, 60, engine::Size(0, 0), engine::TextHAlignment::Left);
    if (m_pLivesLabel) {
        m_pLivesLabel->setPosition(140.f, 37.f);
        role->addChild(m_pLivesLabel);
    }
    veil->addChild(role, 3);
    popIn(role);
}

void ResumeLayer::_enableDogMenu() {
    m_pReviveMenu->setTouchEnabled(true);
}

void ResumeLayer::_restartGame(engine::MenuItem* item) {
    // A tap on the button while the panel slides away must not revive and count a second time.
    if (m_bRevived) return;
    m_bRevived = true;
    if (m_pDelegate) m_pDelegate->onResumedItemClicked(item);

    // Removal waits for the end of the slide, so the panel is still there for the writes below. At
    // x = 0 it moves straight up by its own height.
    runAction(engine::Sequence::create(
        {engine::MoveBy::create(kFadeSeconds, engine::Vec2(getPositionX(), getContentSize().height)),
         engine::RemoveSelf::create()}));

    const int revivals = store()->getIntegerForKey(kKeyDogWaitTotalCount, 0);
    storeInt(kKeyDogWaitTotalCount, revivals + 1);
    // Uses the count from before this revival: 0 gives 10 s, 1 gives 15 s, 2 gives 20 s, for the
    // next panel to read.
    storeFloat(kKeyDogWaitTime, 5.f * static_cast<float>(revivals) + 10.f);
    storeFloat(kKeyCurrentWaitPercent, 100.f);
}

void ResumeLayer::_callBackToHomeScene(float /*dt*/) {
    GameController::getInstance()->returnHomeScene();
}

void ResumeLayer::onExit() {
    // Leaving the stage before the 2 s are over cancels the trip home, which would otherwise call
    // into a panel no longer shown.
    unschedule(kHomeKey);
    engine::Layer::onExit();
}

bool ResumeLayer::onTouchBegan(engine::Touch* /*touch*/) {
    // Only the first touch can revive from anywhere. One made during the countdown uses up that
    // chance, and from then on only the button works. m_bRevived covers a tap that reaches both
    // this layer and the button.
    if (m_bFirstTouch) {
        m_bFirstTouch = false;
        if (m_pReviveMenu && m_pReviveMenu->isTouchEnabled()) _restartGame(m_pReviveButton);
    }
    return true;
}
