#include "Shell/GameController.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SceneTestBase.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/Dialog.h"
#include "Shell/HomeScene.h"
#include "Shell/LoadingScene.h"
#include "Tracking/SleepLayer.h"
#include "Tracking/TrackLayer.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"

namespace {

// A scene whose own timer comes due while the child answers "go home", and how the question is asked.
struct HomeWinsCase {
    const char* name;
    engine::Scene* (*make)();
    double askAt;
    double answerAt;
    bool backKey;  // the back key; otherwise the bar's home button
};

void PrintTo(const HomeWinsCase& c, std::ostream* out) {
    *out << c.name;
}

class GameControllerHomeTest : public vftest::SceneTestBase,
                               public ::testing::WithParamInterface<HomeWinsCase> {
protected:
    void TearDown() override {
        for (engine::Node* home : m_homes)
            home->release();
        SceneTestBase::TearDown();
    }

    // Notes each home scene that comes in; held, so a new one is never mistaken for a freed one.
    void noteHome() {
        auto* home = runningLayer<HomeScene>();
        if (!home || (!m_homes.empty() && m_homes.back() == home)) return;
        home->retain();
        m_homes.push_back(home);
    }

    std::vector<engine::Node*> m_homes;
};

TEST_P(GameControllerHomeTest, AConfirmedHomeIsTheOnlySceneThatComes) {
    const HomeWinsCase& c = GetParam();
    m_director.director()->runWithScene(c.make());
    const double start = m_director.seconds();
    m_director.runUntil(start + c.askAt);
    engine::Scene* leaving = currentScene();
    ASSERT_NE(leaving, nullptr);
    if (c.backKey) {
        m_director.pressBack();
    } else {
        auto* sleep = runningLayer<SleepLayer>();
        ASSERT_NE(sleep, nullptr);
        tapNode(sleep->getButtonsLayer()->getHomeButton());
    }
    m_director.runUntil(start + c.answerAt);
    Dialog* dialog = findDialog(leaving);
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getPositiveButton());

    for (int frame = 0; frame < 240; ++frame) {
        m_director.runFrames(1);
        noteHome();
        ASSERT_EQ(runningLayer<TrackLayer>(), nullptr) << "frame " << frame;
    }
    EXPECT_EQ(m_homes.size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene()), nullptr);
    EXPECT_NE(runningLayer<HomeScene>(), nullptr);
    EXPECT_FALSE(m_director.hasLogLine("is not the running scene"));
}

// "No" to a question that was open when the scene's hand-over came: the hand-over follows the answer,
// and the scene it leads to comes once.
TEST_F(GameControllerHomeTest, AHandOverThatCameDuringTheQuestionFollowsANo) {
    m_director.director()->runWithScene(SleepLayer::scene());
    const double start = m_director.seconds();
    m_director.runUntil(start + 8.8);
    auto* sleep = runningLayer<SleepLayer>();
    ASSERT_NE(sleep, nullptr);
    tapNode(sleep->getButtonsLayer()->getHomeButton());
    m_director.runUntil(start + 9.3);
    EXPECT_EQ(runningLayer<SleepLayer>(), sleep) << "the scene left under an open question";
    Dialog* dialog = findDialog(sleep);
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getNegativeButton());

    engine::Node* track = nullptr;
    for (int frame = 0; frame < 120; ++frame) {
        m_director.runFrames(1);
        noteHome();
        auto* now = runningLayer<TrackLayer>();
        if (!now) continue;
        if (track) {
            EXPECT_EQ(now, track) << "a second tracking scene, frame " << frame;
        }
        track = now;
    }
    EXPECT_NE(track, nullptr);
    EXPECT_TRUE(m_homes.empty());
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene()), nullptr);
}

// The back key while the sleep scene fades out to the tracking scene asks the scene coming in; the child
// who confirms once the fade is over gets home, once.
TEST_F(GameControllerHomeTest, HomeConfirmedAfterAskingDuringALeavingFadeComesOnce) {
    m_director.director()->runWithScene(SleepLayer::scene());
    const double start = m_director.seconds();
    m_director.runUntil(start + 9.2);
    ASSERT_NE(dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene()), nullptr)
        << "the sleep scene should be fading out by now";
    m_director.pressBack();
    m_director.runUntil(start + 10.0);
    auto* track = runningLayer<TrackLayer>();
    ASSERT_NE(track, nullptr);
    Dialog* dialog = findDialog(track);
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getPositiveButton());
    for (int frame = 0; frame < 120; ++frame) {
        m_director.runFrames(1);
        noteHome();
    }
    EXPECT_EQ(m_homes.size(), 1u);
    EXPECT_NE(runningLayer<HomeScene>(), nullptr);
    EXPECT_FALSE(m_director.hasLogLine("is not the running scene"));
}

// The sleep scene hands over at 9 s and the splash at 3 s; the dialog pauses the first (0.35 s after it
// opens), not the second. A hand-over may come while the question is open, or between "yes" and the
// end of the dialog's closing animation, 0.25 s later.
INSTANTIATE_TEST_SUITE_P(
    Scenes, GameControllerHomeTest,
    ::testing::Values(
        HomeWinsCase{"SleepHomeButton", &SleepLayer::scene, 8.0, 8.8, false},
        HomeWinsCase{"SleepBackKey", &SleepLayer::scene, 8.0, 8.8, true},
        HomeWinsCase{"SleepHandOverBetweenYesAndItsAnswer", &SleepLayer::scene, 8.6, 8.8, false},
        HomeWinsCase{"SleepHandOverWhileTheQuestionIsOpen", &SleepLayer::scene, 8.8, 9.3, false},
        HomeWinsCase{"SleepBackKeyHandOverWhileTheQuestionIsOpen", &SleepLayer::scene, 8.8, 9.3, true},
        HomeWinsCase{"SplashTimerDuringTheFade", &LoadingScene::create, 2.0, 2.45, true},
        HomeWinsCase{"SplashTimerBeforeTheAnswerIsDone", &LoadingScene::create, 2.5, 2.85, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
