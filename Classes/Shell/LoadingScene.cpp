/*
 * Shows the splash picture and then moves on to the home scene. init hides the picture, the end of
 * the entering transition starts both its growth and the timer, and the timer's callback leaves
 * the scene.
 */
#include "Shell/LoadingScene.h"

#include "Component/VornVisibleRect.h"
#include "Shell/CFSystemFunction.h"
#include "Shell/GameController.h"
#include "Shell/SceneFactory.h"
#include "engine/actions/ScaleTo.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

engine::Scene* LoadingScene::create() {
    return sceneHolding(initialisedOrNull(new LoadingScene()));
}

bool LoadingScene::init() {
    if (!initWithBgFileName("Content/loadingbg.png")) return false;
    // Nothing shows until the entering transition is over; then the picture grows.
    if (m_pBg) m_pBg->setScale(0.f);
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    if (m_pBg)
        m_pBg->runAction(
            engine::ScaleTo::create(0.35f, namespaceVorn::VornVisibleRect::getRealDesignScale()));
    // Set even without a background, so a missing picture cannot hold the game here.
    scheduleOnce([this](float dt) { loadingCallBack(dt); }, 3.0f, "loadingCallBack");
}

void LoadingScene::loadingCallBack(float) {
    CFSystemFunction().showNewsBlast(kNewsBlastLaunch);
    GameController::getInstance()->enterHomeScene();
}
