/*
 * Checks the splash scene: its picture grows from scale zero to the design scale, and a callback
 * is then scheduled on the layer. GameController's two ways of entering it are covered as well,
 * and so is a start without the picture file. The helpers look the splash up through the running
 * scene, so they give null while a transition is running or another scene is up.
 */
#include "Shell/LoadingScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Component/VornVisibleRect.h"
#include "Shell/GameController.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "game/support/GameTestEnvironment.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

using namespaceVorn::VornVisibleRect;

class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.addSoundFiles();
        m_env.addPicture("Content/loadingbg.png");
        m_env.settleSound();
        // A 1920x1080 screen over a 1024x768 design has a different aspect ratio, so the tests run
        // with a scale that has to be worked out. The rect is static state, which is why TearDown
        // sets equal sizes again.
        VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
    }
    void TearDown() override {
        m_env.settleSound();
        VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
    }

    engine::Node* splashLayer() const {
        engine::Scene* scene = m_director.director()->getRunningScene();
        // Null unless the running scene has exactly one child and that child is a LoadingScene.
        if (!scene || scene->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<LoadingScene*>(scene->getChildren().front());
    }
    engine::Sprite* background() const {
        engine::Node* layer = splashLayer();
        return layer ? dynamic_cast<engine::Sprite*>(layer->getChildByTag(0)) : nullptr;
    }

    vftest::HeadlessDirector m_director;
    vftest::GameTestEnvironment m_env;
};

TEST_F(LoadingSceneTest, FirstSceneRunsWithoutAFadeAndItsPictureGrowsFromNothing) {
    engine::Scene* scene = LoadingScene::create();
    ASSERT_NE(scene, nullptr);
    engine::Sprite* picture = dynamic_cast<engine::Sprite*>(scene->getChildren().front()->getChildByTag(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getScaleX(), 0.f);

    m_director.director()->runWithScene(scene);
    // After 0.15 s the growth is still under way, so the scale lies strictly between zero and the
    // target. At 0.15 + 0.25 = 0.4 s it has to be finished.
    m_director.runSeconds(0.15);
    ASSERT_EQ(background(), picture);
    EXPECT_GT(picture->getScaleX(), 0.f);
    EXPECT_LT(picture->getScaleX(), VornVisibleRect::getRealDesignScale());

    m_director.runSeconds(0.25);
    EXPECT_FLOAT_EQ(picture->getScaleX(), VornVisibleRect::getRealDesignScale());
    EXPECT_FLOAT_EQ(picture->getScaleY(), VornVisibleRect::getRealDesignScale());
    EXPECT_TRUE(splashLayer()->isScheduled("loadingCallBack"));
}

TEST_F(LoadingSceneTest, ControllerRunsTheSplashDirectlyAtLaunchAndFadesToItOtherwise) {
    GameController::getInstance()->enterLoadingScene();
    m_director.runFrames(1);
    ASSERT_NE(splashLayer(), nullptr);

    // A scene is running by now, so the same call wraps the splash in a fade, and the running
    // scene is the transition instead of the splash.
    GameController::getInstance()->enterLoadingScene();
    m_director.runFrames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.25f);
    EXPECT_NE(dynamic_cast<LoadingScene*>(fade->getIncomingScene()->getChildren().front()), nullptr);
}

TEST_F(LoadingSceneTest, MissingPictureStillGivesASplashThatRuns) {
    std::filesystem::remove(m_env.root() / "Content/loadingbg.png");
    // FileUtils may remember that it found the picture, so its cache is emptied after the file is
    // deleted.
    engine::FileUtils::getInstance()->purgeCachedEntries();

    engine::Scene* scene = LoadingScene::create();
    ASSERT_NE(scene, nullptr);
    m_director.director()->runWithScene(scene);
    m_director.runSeconds(0.5);
    EXPECT_NE(splashLayer(), nullptr);
    // The layer is there without a child of tag 0, and the log names the file that could not be
    // loaded.
    EXPECT_EQ(background(), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("Content/loadingbg.png"));
}

}  // namespace
