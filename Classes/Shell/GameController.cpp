/*
 * Moves the game from scene to scene. Each enter method hands a builder function and a fade time
 * to _enterScene, which drops the request while home is coming, holds it while a dialog is open,
 * or else builds the scene and fades to it. A held request is settled by the dialog, through
 * questionAnswered or questionWithdrawn.
 */
#include "Shell/GameController.h"

#include "Chase/ClimbLayer.h"
#include "Chase/RaceLayer.h"
#include "DressUp/DressUpLayer.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/GameManager.h"
#include "Shell/HomeScene.h"
#include "Shell/LoadingScene.h"
#include "Shell/ScenePictures.h"
#include "Tracking/ShootLayer.h"
#include "Tracking/SleepLayer.h"
#include "Tracking/TrackLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TexturePrefetcher.h"

void GameController::enterLoadingScene() {
    _enterScene(ChainScene::Loading, &LoadingScene::create, 0.25f);
}

// Null when the request was dropped or held or the build failed, so callers must check before
// laying anything over the scene.
engine::Scene* GameController::enterHomeScene() {
    return _enterScene(ChainScene::Home, &HomeScene::scene, 0.75f);
}

void GameController::returnHomeScene() {
    _enterScene(ChainScene::Home, &HomeScene::scene, 0.75f);
}

void GameController::enterSleepScene() {
    // Captures nothing, so it converts to a plain function pointer that a held request can store;
    // the loading layer then also appears when the scene comes late.
    _enterScene(ChainScene::Sleep, &SleepLayer::scene, 0.75f, [](engine::Scene* scene) {
        AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, scene, 0);
    });
}

void GameController::enterTrackScene() {
    _enterScene(ChainScene::Track, &TrackLayer::scene, 0.75f);
}

void GameController::enterShootScene() {
    _enterScene(ChainScene::Shoot, &ShootLayer::scene, 0.75f);
}

void GameController::enterClimbScene() {
    _enterScene(ChainScene::Climb, &ClimbLayer::scene, 0.75f);
}

void GameController::enterRaceScene() {
    _enterScene(ChainScene::Race, &RaceLayer::scene, 0.75f);
}

void GameController::enterDressScene() {
    _enterScene(ChainScene::DressUp, &DressUpLayer::scene, 0.75f);
}

void GameController::questionAnswered() {
    if (!m_waiting) return;
    // Copied and cleared before the call, because _enterScene may hold the request anew if another
    // dialog has opened; clearing afterwards would lose it.
    const Request request = *m_waiting;
    m_waiting.reset();
    _enterScene(request.which, request.build, request.fadeDuration, request.afterwards);
}

void GameController::questionWithdrawn() {
    // Otherwise the answer to some later dialog would set off this old request.
    m_waiting.reset();
}

engine::Scene* GameController::_enterScene(ChainScene which, engine::Scene* (*build)(), float fadeDuration,
                                           void (*afterwards)(engine::Scene*)) {
    if (_homeIsOnItsWay()) {
        engine::log("GameController: the home scene is on its way; the request for another scene is dropped");
        return nullptr;
    }
    // The child is being asked something (go home?): the scene and its question stay until the answer.
    if (GameManager::getInstance()->getDialogIsShowing()) {
        engine::log("GameController: a dialog is open; the next scene waits for its answer");
        // There is one place to wait, so a later request replaces an earlier one.
        m_waiting = Request{which, build, fadeDuration, afterwards};
        return nullptr;
    }
    engine::Scene* scene = _buildScene(which, build);
    _replaceScene(scene, fadeDuration);
    // Receives the new scene itself, not the fade that wraps it.
    if (scene && afterwards) afterwards(scene);
    return scene;
}

namespace {

// Whether `scene` is a home scene, or a fade to one.
bool leadsHome(const engine::Scene* scene) {
    // A fade is judged by the scene it brings in. Only direct children are searched, so HomeScene
    // has to hang immediately below its scene.
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(scene))
        scene = fade->getIncomingScene();
    if (!scene) return false;
    for (const engine::Node* child : scene->getChildren())
        if (dynamic_cast<const HomeScene*>(child)) return true;
    return false;
}

}  // namespace

bool GameController::_homeIsOnItsWay() {
    // Read from the director each time, so nothing here outlives the scenes: asked for and not started
    // yet, or fading in.
    const engine::Director* director = engine::Director::getInstance();
    // A home scene running on its own, its fade over, does not count; otherwise no scene could be
    // entered from home.
    return leadsHome(director->getPendingScene()) ||
           (dynamic_cast<const engine::TransitionFade*>(director->getRunningScene()) &&
            leadsHome(director->getRunningScene()));
}

engine::Scene* GameController::_buildScene(ChainScene which, engine::Scene* (*build)()) {
    // What was decoded ahead for this scene goes to the cache first; the rest the scene decodes itself.
    engine::TexturePrefetcher* prefetcher = engine::TexturePrefetcher::getInstance();
    prefetcher->deliverReady();
    // A new scene is where the game follows a resize of the screen.
    if (engine::Application* app = engine::Application::getInstance()) app->layOutPendingResize();
    // Built after the pending resize is applied, since layers read the design size while they set
    // themselves up.
    engine::Scene* scene = build();
    // Decoding ahead is asked for only once the scene exists; after a failure the game stays where
    // it is.
    if (scene) prefetcher->prefetch(ScenePictures::of(ScenePictures::successor(which)));
    return scene;
}

void GameController::_replaceScene(engine::Scene* scene, float fadeDuration) {
    if (!scene) {
        engine::log("GameController: the next scene could not be built, staying on the current one");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    // The first scene has nothing to fade from, so it starts directly and the fade time goes
    // unused.
    if (director->getRunningScene())
        director->replaceScene(engine::TransitionFade::create(fadeDuration, scene));
    else
        director->runWithScene(scene);
}
