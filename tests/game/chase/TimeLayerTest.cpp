/*
 * Drives a time bar through countdowns and score notifications on a clock the test advances
 * itself, then reads the bar's percentage, its star pictures and two counters fed by the
 * notifications it posts back. The bar hears scores only while it is in the scene, so newBar adds
 * it before handing it over. Countdown checks sample shortly before and shortly after the expected
 * end, which shows both that the time is right and that the end is reported once.
 */
#include "Chase/TimeLayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Component/VornVisibleRect.h"
#include "Shell/NotifyNames.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "game/chase/ChaseTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kEmptyStar = "Content/shot/grade_1.png";
constexpr const char* kFullStar = "Content/shot/grade_2.png";

class TimeLayerTest : public vftest::ChaseTest {
protected:
    // The base set-up comes first because the pictures and the particle file are written under the
    // environment it prepares. The counters are hooked up last, before a test creates its bar.
    void SetUp() override {
        ChaseTest::SetUp();
        addPictures({"Content/shot/time_1.png", "Content/shot/time_2.png", "Content/shot/time_3.png",
                     kEmptyStar, kFullStar, "Particle/star.png"});
        // A tiny emitter: it emits for 0.1 s and its particles live 0.2 s, so a sparkle is over
        // after about 0.3 s and a test can watch it vanish within one second.
        std::ofstream(m_env.root() / "Particle/scoreStar.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "<key>maxParticles</key><real>10</real>\n<key>particleLifespan</key><real>0.2</real>\n"
               "<key>duration</key><real>0.1</real>\n<key>emitterType</key><real>0</real>\n"
               "<key>textureFileName</key><string>star.png</string>\n</dict>\n</plist>\n";
        // The particle file was written directly to disk, so remembered lookups are dropped before
        // the engine is asked for it.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        countPosts(kNotifyTimesUp, m_iTimesUp);
        countPosts(kNotifyShowNextNotice, m_iShowNext);
    }

    // EXPECT is used rather than ASSERT because a fatal assertion cannot stand in a function that
    // returns a value. The scene holds the bar, so callers keep a plain pointer.
    TimeLayer* newBar() {
        TimeLayer* bar = TimeLayer::createone();
        EXPECT_NE(bar, nullptr);
        m_scene->addChild(bar);
        return bar;
    }

    // Delivery is immediate: tests read the score straight after this call without running a
    // frame.
    static void postScore() { engine::NotificationCenter::getInstance()->postNotification(kNotifyAddScore); }

    int m_iTimesUp = 0;
    int m_iShowNext = 0;
};

TEST_F(TimeLayerTest, BuildsAFullVerticalBarBesideFiveEmptyStars) {
    // The wide screen is in force only while the bar is created, since its place is worked out
    // then. The usual size is put back before the first assertion, so a failure cannot carry the
    // wide screen into later tests.
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
    TimeLayer* bar = TimeLayer::createone();
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string(bar->getClassName()), "TimeLayer");

    engine::Node* frame = bar->getChildByTag(TimeLayer::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), 0);
    // Kept to the top and left edges: x as given, y lifted by twice the 128-unit offset.
    EXPECT_NEAR(frame->getPositionX(), 30.f, 1e-3f);
    // A given y of 250 plus 2 x 128 makes 506.
    EXPECT_NEAR(frame->getPositionY(), 506.f, 1e-3f);

    engine::ProgressBar* timeBar = bar->getTimeBar();
    ASSERT_NE(timeBar, nullptr);
    EXPECT_EQ(timeBar->getParent(), frame);
    EXPECT_EQ(timeBar->getType(), engine::ProgressBar::Type::Bar);
    // A change rate of (0, 1) keeps the full width and varies the height alone; the midpoint at y
    // 0 makes the bar shrink towards its bottom.
    EXPECT_EQ(timeBar->getBarChangeRate(), engine::Vec2(0.f, 1.f));
    EXPECT_EQ(timeBar->getMidpoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(timeBar->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(timeBar->getPercentage(), 100.f);

    engine::Node* cover = frame->getChildByTag(TimeLayer::kCoverTag);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 2);

    // Stars stand 64 units apart from 36 upwards, so the fifth is at 36 + 4 x 64 = 292.
    const float ys[] = {36.f, 100.f, 164.f, 228.f, 292.f};
    ASSERT_EQ(bar->getStars().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        engine::Sprite* star = bar->getStars()[i];
        EXPECT_EQ(star->getParent(), frame);
        EXPECT_EQ(star->getPosition(), engine::Vec2(80.f, ys[i]));
        EXPECT_EQ(star->getPictureName(), kEmptyStar);
    }
    EXPECT_EQ(bar->getCurrentScore(), 0);
}

TEST_F(TimeLayerTest, MissingPicturesStillGiveAWorkingCountdown) {
    // Set-up has already created this picture, so it is deleted and the lookups are purged again
    // before the bar is built. The loss must be logged, yet the countdown must still report its
    // end.
    std::filesystem::remove(m_env.root() / "Content/shot/time_2.png");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    TimeLayer* bar = newBar();
    EXPECT_TRUE(m_director.hasLogLine("Content/shot/time_2.png"));
    bar->start(1.f);
    m_director.runSeconds(1.1);
    EXPECT_EQ(m_iTimesUp, 1);
}

TEST_F(TimeLayerTest, CountdownEmptiesTheBarAndPostsTimesUpOnce) {
    TimeLayer* bar = newBar();
    bar->start(80.f);
    EXPECT_FLOAT_EQ(bar->getTime(), 80.f);
    m_director.runSeconds(40.0);
    EXPECT_NEAR(bar->getTimeBar()->getPercentage(), 50.f, 0.1f);
    // This reaches 79.9 s of 80, just short of the end; the next 0.2 s crosses it. The five
    // further seconds prove that the report is not repeated.
    m_director.runSeconds(39.9);
    EXPECT_EQ(m_iTimesUp, 0);
    m_director.runSeconds(0.2);
    EXPECT_EQ(m_iTimesUp, 1);
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), 0.f);
    m_director.runSeconds(5.0);
    EXPECT_EQ(m_iTimesUp, 1);
}

TEST_F(TimeLayerTest, StartDuringACountdownRestartsItFromFull) {
    TimeLayer* bar = newBar();
    bar->start(10.f);
    m_director.runSeconds(6.0);
    bar->start(10.f);
    m_director.runFrames(1);
    // Ten seconds at 60 frames a second are 600 frames, so the first frame after the restart takes
    // 100 / 600, leaving about 99.83.
    EXPECT_NEAR(bar->getTimeBar()->getPercentage(), 100.f - 100.f / 600.f, 1e-3f);
    // The first countdown had 4 s left at the restart. Silence through these 9.8 s therefore shows
    // that it was replaced, not left running beside the new one.
    m_director.runSeconds(9.8);
    EXPECT_EQ(m_iTimesUp, 0);
    m_director.runSeconds(0.2);
    EXPECT_EQ(m_iTimesUp, 1);
}

TEST_F(TimeLayerTest, StoppedTimerStaysWhereItIsAndNeverTimesOut) {
    TimeLayer* bar = newBar();
    bar->start(2.f);
    m_director.runSeconds(1.0);
    bar->stopTimer();
    const float stoppedAt = bar->getTimeBar()->getPercentage();
    EXPECT_NEAR(stoppedAt, 50.f, 1.f);
    m_director.runSeconds(5.0);
    EXPECT_EQ(m_iTimesUp, 0);
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), stoppedAt);
}

TEST_F(TimeLayerTest, PauseFreezesTheCountdownAndResumeGoesOn) {
    TimeLayer* bar = newBar();
    bar->start(2.f);
    m_director.runSeconds(1.0);
    bar->pause();
    const float pausedAt = bar->getTimeBar()->getPercentage();
    m_director.runSeconds(5.0);
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), pausedAt);
    EXPECT_EQ(m_iTimesUp, 0);
    bar->resume();
    // One of the two seconds was used before the pause and the five paused seconds do not count,
    // so 1.1 s is enough to finish.
    m_director.runSeconds(1.1);
    EXPECT_EQ(m_iTimesUp, 1);
}

TEST_F(TimeLayerTest, EachScoreNotificationFillsTheNextStarWithASparkle) {
    TimeLayer* bar = newBar();
    // The loop ends at four so that the star at index score, the next one to fill, still exists
    // and can be checked as empty. At score 4 that is index 4, the last star.
    for (int score = 1; score <= 4; ++score) {
        postScore();
        EXPECT_EQ(bar->getCurrentScore(), score);
        engine::Sprite* star = bar->getStars()[static_cast<size_t>(score - 1)];
        EXPECT_EQ(star->getPictureName(), kFullStar);
        ASSERT_EQ(star->getChildrenCount(), 1u);
        auto* sparkle = dynamic_cast<engine::ParticleSystem*>(star->getChildren()[0]);
        ASSERT_NE(sparkle, nullptr);
        EXPECT_TRUE(sparkle->isAutoRemoveOnFinish());
        EXPECT_EQ(sparkle->getPosition(), engine::Vec2(16.f, 16.f));
        EXPECT_EQ(bar->getStars()[static_cast<size_t>(score)]->getPictureName(), kEmptyStar);
    }
    EXPECT_EQ(m_iShowNext, 0);
    m_director.runSeconds(1.0);
    EXPECT_EQ(bar->getStars()[0]->getChildrenCount(), 0u);
}

TEST_F(TimeLayerTest, FifthStarShowsNextOnceAndLaterScoresAreIgnored) {
    TimeLayer* bar = newBar();
    for (int i = 0; i < 5; ++i)
        postScore();
    // The counter sees the notification arrive while the log shows it being posted, so a repeat
    // would show up in both.
    EXPECT_EQ(m_iShowNext, 1);
    EXPECT_EQ(m_director.countLogLines("PostNotify:ShowNextNotice"), 1u);
    postScore();
    postScore();
    EXPECT_EQ(bar->getCurrentScore(), 5);
    EXPECT_EQ(m_iShowNext, 1);
}

TEST_F(TimeLayerTest, ScoresCountOnlyWhileOnTheStage) {
    TimeLayer* bar = TimeLayer::createone();
    // The extra reference keeps the bar alive after removeFromParent drops the scene's one, since
    // its score is read once more before release.
    bar->retain();
    postScore();
    EXPECT_EQ(bar->getCurrentScore(), 0);
    m_scene->addChild(bar);
    postScore();
    EXPECT_EQ(bar->getCurrentScore(), 1);
    bar->removeFromParent();
    postScore();
    EXPECT_EQ(bar->getCurrentScore(), 1);
    bar->release();
}

}  // namespace
