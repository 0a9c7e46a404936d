// Found by the monkey: a scene replaced again while its fade is still running (the back key's home
// answer and a scene's own timer in the same second). When both fades are over, touches must be
// dispatched again.

#include <gtest/gtest.h>

#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "support/HeadlessDirector.h"

namespace {

TEST(OverlappingFades, TouchesComeBackAfterAFadeCutShortByAnother) {
    vftest::HeadlessDirector stage;
    engine::Director* director = stage.director();
    director->runWithScene(engine::Scene::create());
    stage.runFrames(2);
    director->replaceScene(engine::TransitionFade::create(0.75f, engine::Scene::create()));
    stage.runFrames(10);
    director->replaceScene(engine::TransitionFade::create(0.75f, engine::Scene::create()));
    stage.runFrames(10);
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents()) << "touches during the second fade";
    stage.runFrames(60);
    EXPECT_STRNE(director->getRunningScene()->getClassName(), "TransitionFade");
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

}  // namespace
