#include "Shell/GameController.h"

#include "Shell/LoadingScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"

void GameController::enterLoadingScene() {
    _replaceScene(LoadingScene::create(), 0.25f);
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
