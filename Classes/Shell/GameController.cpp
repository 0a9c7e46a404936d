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
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TexturePrefetcher.h"

void GameController::enterLoadingScene() {
    _replaceScene(_buildScene(ChainScene::Loading, &LoadingScene::create), 0.25f);
}

engine::Scene* GameController::enterHomeScene() {
    engine::Scene* scene = _buildScene(ChainScene::Home, &HomeScene::scene);
    _replaceScene(scene, 0.75f);
    return scene;
}

void GameController::returnHomeScene() {
    _replaceScene(_buildScene(ChainScene::Home, &HomeScene::scene), 0.75f);
}

void GameController::enterSleepScene() {
    engine::Scene* scene = _buildScene(ChainScene::Sleep, &SleepLayer::scene);
    _replaceScene(scene, 0.75f);
    if (scene) AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, scene, 0);
}

void GameController::enterTrackScene() {
    _replaceScene(_buildScene(ChainScene::Track, &TrackLayer::scene), 0.75f);
}

void GameController::enterShootScene() {
    _replaceScene(_buildScene(ChainScene::Shoot, &ShootLayer::scene), 0.75f);
}

void GameController::enterClimbScene() {
    _replaceScene(_buildScene(ChainScene::Climb, &ClimbLayer::scene), 0.75f);
}

void GameController::enterRaceScene() {
    _replaceScene(_buildScene(ChainScene::Race, &RaceLayer::scene), 0.75f);
}

void GameController::enterDressScene() {
    _replaceScene(_buildScene(ChainScene::DressUp, &DressUpLayer::scene), 0.75f);
}

engine::Scene* GameController::_buildScene(ChainScene which, engine::Scene* (*build)()) {
    // What was decoded ahead for this scene goes to the cache first; the rest the scene decodes itself.
    engine::TexturePrefetcher* prefetcher = engine::TexturePrefetcher::getInstance();
    prefetcher->deliverReady();
    // A new scene is where the game follows a resize of the screen.
    if (engine::Application* app = engine::Application::getInstance()) app->layOutPendingResize();
    engine::Scene* scene = build();
    if (scene) prefetcher->prefetch(ScenePictures::of(ScenePictures::successor(which)));
    return scene;
}

void GameController::_replaceScene(engine::Scene* scene, float fadeDuration) {
    if (!scene) {
        engine::log("GameController: the next scene could not be built, staying on the current one");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(engine::TransitionFade::create(fadeDuration, scene));
    else
        director->runWithScene(scene);
}
