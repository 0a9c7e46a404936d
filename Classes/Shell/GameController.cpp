#include "Shell/GameController.h"

#include "Chase/ClimbLayer.h"
#include "Chase/RaceLayer.h"
#include "DressUp/DressUpLayer.h"
#include "Shell/AdsLoadingLayer.h"
#include "Shell/HomeScene.h"
#include "Shell/LoadingScene.h"
#include "Tracking/ShootLayer.h"
#include "Tracking/SleepLayer.h"
#include "Tracking/TrackLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"

void GameController::enterLoadingScene() {
    _replaceScene(LoadingScene::create(), 0.25f);
}

engine::Scene* GameController::enterHomeScene() {
    engine::Scene* scene = HomeScene::scene();
    _replaceScene(scene, 0.75f);
    return scene;
}

void GameController::returnHomeScene() {
    _replaceScene(HomeScene::scene(), 0.75f);
}

void GameController::enterSleepScene() {
    engine::Scene* scene = SleepLayer::scene();
    _replaceScene(scene, 0.75f);
    if (scene) AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, scene, 0);
}

void GameController::enterTrackScene() {
    _replaceScene(TrackLayer::scene(), 0.75f);
}

void GameController::enterShootScene() {
    _replaceScene(ShootLayer::scene(), 0.75f);
}

void GameController::enterClimbScene() {
    _replaceScene(ClimbLayer::scene(), 0.75f);
}

void GameController::enterRaceScene() {
    _replaceScene(RaceLayer::scene(), 0.75f);
}

void GameController::enterDressScene() {
    _replaceScene(DressUpLayer::scene(), 0.75f);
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
