/*
 * Gives a scene layer its background and ties it to the game's events for as long as it is on the
 * stage. onEnter registers the layer for the back key and for four notifications; onExit undoes
 * both, so the two must stay a matching pair and an override has to call its base. Notifications
 * lead to the pausing or ad methods, while the back key silences the sound and opens a dialog
 * whose answer comes back through the two click handlers.
 */
#include "Shell/GameLayerBase.h"

#include "Component/GridlarkHelper.h"
#include "Component/VornVisibleRect.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/Dialog.h"
#include "Shell/GameController.h"
#include "Shell/KeypadDispatchCenter.h"
#include "Shell/NotifyNames.h"
#include "Shell/SoundUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {
// The names onExit unsubscribes from; a name observed in onEnter but absent here would keep a
// callback holding a raw `this` after the layer has left the stage.
constexpr const char* kStageNotifications[] = {kNotifyPauseGame, kNotifyResumeGame,
                                               kAdNotifyInterstitialShown, kAdNotifyInterstitialDismissed};
}

bool GameLayerBase::initWithBgFileName(const char* file) {
    if (!engine::Layer::init()) return false;
    m_pBg = GridlarkHelper::AddSprite(file ? file : "", this, 0, 0);
    if (!m_pBg) return true;
    const engine::Size& design = VornVisibleRect::getDesignSize();
    VornVisibleRect::setPosition(m_pBg, design.width * 0.5f, design.height * 0.5f);
    m_pBg->setScale(VornVisibleRect::getRealDesignScale());
    return true;
}

void GameLayerBase::onEnter() {
    engine::Layer::onEnter();
    // The center retains the layer while it is registered, so the layer cannot be freed until
    // onExit removes it again.
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    engine::log("GameLayerBase::onEnter x%p", static_cast<void*>(this));
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    // The lambdas call virtual methods, so a derived layer's own onPause or adsShow runs from here
    // too.
    center->addObserver(this, kNotifyPauseGame, [this](engine::Ref*) { onPause(); });
    center->addObserver(this, kNotifyResumeGame, [this](engine::Ref*) { onResume(); });
    center->addObserver(this, kAdNotifyInterstitialShown, [this](engine::Ref*) { adsShow(); });
    center->addObserver(this, kAdNotifyInterstitialDismissed, [this](engine::Ref*) { adsDismiss(); });
}

void GameLayerBase::onExit() {
    engine::log("GameLayerBase::onExit x%p", static_cast<void*>(this));
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    for (const char* name : kStageNotifications)
        center->removeObserver(this, name);
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    engine::Layer::onExit();
}

void GameLayerBase::onPause() {
    pause();
    if (m_pBg) m_pBg->pause();
}

void GameLayerBase::onResume() {
    resume();
    if (m_pBg) m_pBg->resume();
}

void GameLayerBase::adsShow() {
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();
}

void GameLayerBase::adsDismiss() {
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
}

void GameLayerBase::keyBackClicked() {
    engine::log("keyBackClicked");
    engine::log("GameLayerBase::onKeyBack()");
    // The music is stopped but the effects are only paused, which is why both answers call
    // playBackgroundMusic and resumeAllEffects.
    SoundUtil::getInstance()->stopBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
    // Null while another dialog is up: the music then waits for that dialog's answer.
    Dialog* dialog = Dialog::create(engine::Size(580, 450), reinterpret_cast<void*>(1), 2);
    if (!dialog) return;
    dialog->setContentText("Are you sure you want to start over?");
    dialog->setCallback(this);
    addChild(dialog, 9999);
}

void GameLayerBase::onNegativeClick(void*) {
    SoundUtil::getInstance()->playBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
}

void GameLayerBase::onPositiveClick(void*) {
    SoundUtil::getInstance()->playBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    // The loading layer is given the new home scene, so nothing is shown when enterHomeScene gives
    // null.
    if (engine::Scene* home = GameController::getInstance()->enterHomeScene())
        AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, home, 0);
}
