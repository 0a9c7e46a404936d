#include "Shell/GameController.h"

#include "Chase/ClimbLayer.h"
#include "Chase/RaceLayer.h"
#include "DressUp/DressUpLayer.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/HomeScene.h"
#include "Shell/LoadingScene.h"
#include "Shell/ScenePictures.h"
#include "Tracking/ShootLayer.h"
#include "Tracking/SleepLayer.h"
#include "Tracking/TrackLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TexturePrefetcher.h"

void GameController::enterLoadingScene() {
    _enterScene(ChainScene::Loading, &LoadingScene::create, 0.25f);
}

engine::Scene* GameController::enterHomeScene() {
    return _enterScene(ChainScene::Home, &HomeScene::scene, 0.75f);
}

void GameController::returnHomeScene() {
    _enterScene(ChainScene::Home, &HomeScene::scene, 0.75f);
}

void GameController::enterSleepScene() {
    if (engine::Scene* scene = _enterScene(ChainScene::Sleep, &SleepLayer::scene, 0.75f))
        AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, scene, 0);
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

engine::Scene* GameController::_enterScene(ChainScene which, engine::Scene* (*build)(), float fadeDuration) {
    if (_homeIsOnItsWay()) {
        engine::log("GameController: the home scene is on its way; the request for another scene is dropped");
        return nullptr;
    }
    engine::Scene* scene = _buildScene(which, build);
    engine::Scene* handOver = _replaceScene(scene, fadeDuration);
    if (which == ChainScene::Home && handOver) engine::assignRetained(m_pHomeHandOver, handOver);
    return scene;
}

bool GameController::_homeIsOnItsWay() {
    if (!m_pHomeHandOver) return false;
    const engine::Director* director = engine::Director::getInstance();
    // Asked for and not started yet, or fading in; anything else (home running, or a director that
    // was reset) means the way home is over.
    if (director->getPendingScene() == m_pHomeHandOver ||
        (director->getRunningScene() == m_pHomeHandOver &&
         dynamic_cast<engine::TransitionFade*>(m_pHomeHandOver))) {
        return true;
    }
    m_pHomeHandOver->release();
    m_pHomeHandOver = nullptr;
    return false;
}

engine::Scene* GameController::_buildScene(ChainScene which, engine::Scene* (*build)()) {
    // What was decoded ahead for this scene goes to the cache first; the rest the scene decodes itself.
    engine::TexturePrefetcher* prefetcher = engine::TexturePrefetcher::getInstance();
    prefetcher->deliverReady();
    engine::Scene* scene = build();
    if (scene) prefetcher->prefetch(ScenePictures::of(ScenePictures::successor(which)));
    return scene;
}

engine::Scene* GameController::_replaceScene(engine::Scene* scene, float fadeDuration) {
    if (!scene) {
        engine::log("GameController: the next scene could not be built, staying on the current one");
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
        return scene;
    }
    engine::Scene* fade = engine::TransitionFade::create(fadeDuration, scene);
    director->replaceScene(fade);
    return fade;
}
