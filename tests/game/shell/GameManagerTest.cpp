/*
 * Posts pause and resume requests on the notification center and checks the game-wide
 * notifications that GameManager sends back. The fixture appends each kNotifyPauseGame and
 * kNotifyResumeGame to m_posts, so a test can compare the order as well as the number. The loops
 * playing in the recording audio backend show what a pause does to the sound.
 */
#include "Shell/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Shell/NotifyNames.h"
#include "Shell/SoundUtil.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/NotificationCenter.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.addSoundFiles();
        m_env.settleSound();
        // The tests reach the manager only through notifications, so it has to exist before the
        // first request is posted.
        GameManager::getInstance();
        engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
        center->addObserver(this, kNotifyPauseGame,
                            [this](engine::Ref*) { m_posts.push_back(kNotifyPauseGame); });
        center->addObserver(this, kNotifyResumeGame,
                            [this](engine::Ref*) { m_posts.push_back(kNotifyResumeGame); });
    }
    void TearDown() override {
        // The observers capture this fixture and the center is a singleton, so they must go before
        // the fixture does.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        m_env.settleSound();
    }

    void requestPause() { engine::NotificationCenter::getInstance()->postNotification(kNotifyPause); }
    void requestResume() { engine::NotificationCenter::getInstance()->postNotification(kNotifyResume); }
    size_t loopsPlaying() const { return m_env.audio().playingEffects().size(); }

    vftest::HeadlessDirector m_director;
    vftest::GameTestEnvironment m_env;
    std::vector<std::string> m_posts;
};

TEST_F(GameManagerTest, NestedRequestsResumeOnlyWhenTheLastIsAnswered) {
    requestPause();
    requestPause();
    // Two pauses and one resume leave one request open, so no ResumeGame is posted yet.
    requestResume();
    EXPECT_EQ(m_posts, (std::vector<std::string>{"PauseGame", "PauseGame"}));

    requestResume();
    EXPECT_EQ(m_posts, (std::vector<std::string>{"PauseGame", "PauseGame", "ResumeGame"}));
    EXPECT_TRUE(m_director.hasLogLine("onPauseGameNotify ===>  2"));
    EXPECT_TRUE(m_director.hasLogLine("onResumeGameNotify  ===> 0"));
}

TEST_F(GameManagerTest, LoopsAreSilentWhilePausedAndComeBackAtTheEnd) {
    SoundUtil::getInstance()->playLoopEffect(kSoundCountdown);
    requestPause();
    requestPause();
    EXPECT_EQ(loopsPlaying(), 0u);

    requestResume();
    EXPECT_EQ(loopsPlaying(), 0u);
    requestResume();
    EXPECT_EQ(loopsPlaying(), 1u);
}

TEST_F(GameManagerTest, ResumeWithoutPauseDoesNotWedgeLaterPauses) {
    requestResume();
    // The unmatched resume must not take the count below zero, or the next pause and resume would
    // no longer pair up.
    EXPECT_TRUE(m_posts.empty());

    requestPause();
    requestResume();
    EXPECT_EQ(m_posts, (std::vector<std::string>{"PauseGame", "ResumeGame"}));
}

}  // namespace
