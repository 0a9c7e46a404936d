/*
 * Runs a thief frame by frame on a headless stage and checks its climb, its escape at the top and
 * its fall after the fourth counted hit. The expected heights rest on a climb of 3 units a frame.
 * newThief puts a thief on the scene with the recording delegate attached but leaves start() to
 * the test, and hit() then taps it with no frame run in between. Heights are those of the 4:3
 * screen the base fixture sets up, except in the shape tests, which replace that screen and
 * restore it afterwards.
 */
#include "Chase/Thief.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Chase/ThiefDelegate.h"
#include "Component/VornVisibleRect.h"
#include "game/chase/ChaseTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kClimb01 = "Content/thiefClimb/climb01.png";
constexpr const char* kTap = "Sounds/21_tap.mp3";
constexpr const char* kFall = "Sounds/22_thieffallingdown.mp3";

class RecordingThiefDelegate : public ThiefDelegate {
public:
    // Calls are kept in a list, so a thief reported twice shows up as two entries.
    void onTargetShoot(engine::Sprite* target) override { m_vShot.push_back(target); }
    std::vector<engine::Sprite*> m_vShot;
};

class ThiefTest : public vftest::ChaseTest {
protected:
    void SetUp() override {
        ChaseTest::SetUp();
        // These four are the whole climbing cycle. No file is made for none.png, which the
        // missing-picture test relies on.
        addPictures({kClimb01, "Content/thiefClimb/climb02.png", "Content/thiefClimb/climb03.png",
                     "Content/thiefClimb/climb04.png"});
    }

    // A thief on the stage at (300, y), not yet climbing.
    Thief* newThief(float y) {
        Thief* thief = Thief::create(kClimb01);
        EXPECT_NE(thief, nullptr);
        thief->setPosition(300.f, y);
        thief->setTargetDelegate(&m_delegate);
        m_scene->addChild(thief);
        return thief;
    }

    // The hits land back to back at one height and in one state; a test that wants the thief to
    // move between hits runs frames itself.
    void hit(Thief* thief, int times) {
        for (int i = 0; i < times; ++i)
            thief->onHit();
    }

    RecordingThiefDelegate m_delegate;
};

TEST_F(ThiefTest, MissingPictureGivesNoThief) {
    EXPECT_EQ(Thief::create("Content/thiefClimb/none.png"), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("Content/thiefClimb/none.png"));
}

TEST_F(ThiefTest, StartsClimbingWithTheFourFrameCycle) {
    Thief* thief = newThief(300.f);
    EXPECT_EQ(thief->getSatus(), kThiefStatusClimbing);
    EXPECT_EQ(std::string(thief->getClassName()), "Thief");
    thief->start();
    m_director.runFrames(1);
    EXPECT_FLOAT_EQ(thief->getPositionY(), 303.f);
    EXPECT_EQ(thief->getPictureName(), kClimb01);
    // That makes 13 frames: 300 + 13 x 3 = 339. The picture changes after 12 frames, so the four
    // of them take 48 and frame 49 is back at the first.
    m_director.runFrames(12);
    EXPECT_FLOAT_EQ(thief->getPositionY(), 339.f);
    EXPECT_EQ(thief->getPictureName(), "Content/thiefClimb/climb02.png");
    m_director.runFrames(36);
    EXPECT_EQ(thief->getPictureName(), kClimb01);
}

TEST_F(ThiefTest, StartingTwiceKeepsOneCycleAndTheSameSpeed) {
    Thief* thief = newThief(300.f);
    thief->start();
    thief->start();
    // A second cycle would show here as another running action, and a doubled climb as more than
    // 10 x 3 units below.
    EXPECT_EQ(thief->getNumberOfRunningActions(), 1u);
    m_director.runFrames(10);
    EXPECT_FLOAT_EQ(thief->getPositionY(), 330.f);
}

struct EscapeCase {
    const char* name;
    float startY;
    int escapeFrame;  // the frame whose update finds the thief above 750
};
// Lets gtest name the case in its messages instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const EscapeCase& c) {
    return out << c.name;
}

class ThiefEscapeTest : public ThiefTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(ThiefEscapeTest, CrossingFrameMovesThreeMoreUnitsAndHidesTheThiefForGood) {
    const EscapeCase& c = GetParam();
    Thief* thief = newThief(c.startY);
    thief->start();
    m_director.runFrames(c.escapeFrame - 1);
    // Read one frame ahead of the escape. For AlreadyAbove no frame has run yet, so this is the
    // start height.
    const float before = thief->getPositionY();
    // The thief is past 750 by at most one step, so the frame under test is the first that can
    // find it above the line.
    EXPECT_LE(before - 3.f, 750.f);
    EXPECT_GT(before, 750.f);
    EXPECT_EQ(thief->getSatus(), kThiefStatusClimbing);
    EXPECT_EQ(thief->getOpacity(), 255);

    m_director.runFrames(1);
    EXPECT_EQ(thief->getSatus(), kThiefStatusEscaped);
    EXPECT_EQ(thief->getOpacity(), 0);
    EXPECT_FLOAT_EQ(thief->getPositionY(), before + 3.f);

    // A thief that went on climbing would gain 90 units in these frames.
    m_director.runFrames(30);
    EXPECT_FLOAT_EQ(thief->getPositionY(), before + 3.f);
}

// The line itself does not count as above, and the height is tested before the frame's step. From
// 747, frame 1 reaches 750, frame 2 still climbs to 753 and frame 3 escapes. From 600, 51 frames
// reach 753 and the 52nd escapes.
INSTANTIATE_TEST_SUITE_P(Heights, ThiefEscapeTest,
                         ::testing::Values(EscapeCase{"JustBelow", 747.f, 3},
                                           EscapeCase{"ExactlyAt", 750.f, 2},
                                           EscapeCase{"AlreadyAbove", 751.f, 1},
                                           EscapeCase{"FromLow", 600.f, 52}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the screen shows fewer of the wall's top rows, a thief escapes as far below the top row shown
// as it does below the wall's top on 4:3.
struct EscapeShapeCase {
    const char* name;
    engine::Size frame;
    float startHeight;
    float hittableHeight;
    float escapeHeight;
};
std::ostream& operator<<(std::ostream& out, const EscapeShapeCase& c) {
    return out << c.name;
}

class ThiefEscapeShapeTest : public ThiefTest, public ::testing::WithParamInterface<EscapeShapeCase> {
protected:
    // The visible rectangle outlives the test, so the 4:3 one is put back for whichever test runs
    // next.
    void TearDown() override {
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        ThiefTest::TearDown();
    }
};

TEST_P(ThiefEscapeShapeTest, EscapesBeforeLeavingTheRowsTheScreenShows) {
    const EscapeShapeCase& c = GetParam();
    namespaceVorn::VornVisibleRect::setupVisibleRect(c.frame, engine::Size(1024, 768));
    EXPECT_NEAR(Thief::getStartHeight(), c.startHeight, 0.01f);
    EXPECT_NEAR(Thief::getHittableHeight(), c.hittableHeight, 0.01f);
    EXPECT_NEAR(Thief::getEscapeHeight(), c.escapeHeight, 0.01f);
    // Made while the case's screen is set. The 16:9 screen that follows would put the escape at 96
    // + 750 x 576 / 768 = 658.5, which is no case's height, so a thief that looked its limit up
    // again would fail the checks below.
    Thief* thief = newThief(400.f);
    // A screen that changes under a running scene leaves its thieves as they were made.
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
    thief->start();
    float highestClimbing = 0.f;
    // Keeps the height held before the frame that ends the climb. From 400 even the 750 line needs
    // 118 frames, so the limit of 200 stops the loop only if the thief never escapes.
    for (int frame = 0; frame < 200 && thief->getSatus() == kThiefStatusClimbing; ++frame) {
        highestClimbing = thief->getPositionY();
        m_director.runFrames(1);
    }
    EXPECT_EQ(thief->getSatus(), kThiefStatusEscaped);
    EXPECT_GT(highestClimbing, c.escapeHeight);
    EXPECT_LE(highestClimbing, c.escapeHeight + 3.f);
}

// The heights scale with the band of rows shown. 16:10 shows rows 64 to 704, so 250 becomes 64 +
// 250 x 640 / 768 = 272.33 and 750 becomes 64 + 750 x 640 / 768 = 689.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ThiefEscapeShapeTest,
    ::testing::Values(EscapeShapeCase{"FourByThree", {1024, 768}, 0.f, 250.f, 750.f},
                      EscapeShapeCase{"Taller", {1280, 1024}, 0.f, 250.f, 750.f},
                      EscapeShapeCase{"SixteenByTen", {1280, 800}, 64.f, 272.33f, 689.f},
                      EscapeShapeCase{"TwentyByNine", {2400, 1080}, 153.6f, 303.6f, 603.6f},
                      EscapeShapeCase{"TwentyOneByNine", {2560, 1080}, 168.f, 308.63f, 589.88f}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    float y;
    // Either 0 or 1, as one hit is made; it is the expected hit count and also the expected number
    // of tap sounds.
    int counted;
};
std::ostream& operator<<(std::ostream& out, const HeightCase& c) {
    return out << c.name;
}

class ThiefHitHeightTest : public ThiefTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(ThiefHitHeightTest, OnlyHitsAbove250CountAndSound) {
    Thief* thief = newThief(GetParam().y);
    thief->onHit();
    EXPECT_EQ(thief->getHitCount(), GetParam().counted);
    EXPECT_EQ(effectCount(kTap), static_cast<size_t>(GetParam().counted));
}

INSTANTIATE_TEST_SUITE_P(Heights, ThiefHitHeightTest,
                         ::testing::Values(HeightCase{"Low", 100.f, 0}, HeightCase{"AtTheLine", 250.f, 0},
                                           HeightCase{"JustAbove", 251.f, 1}, HeightCase{"High", 700.f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThiefTest, FirstHitOnlyCountsAndSounds) {
    Thief* thief = newThief(400.f);
    thief->start();
    hit(thief, 1);
    m_director.runFrames(6);
    // 400 + 6 x 3: the first hit does not interrupt the climb.
    EXPECT_FLOAT_EQ(thief->getPositionY(), 418.f);
    EXPECT_EQ(effectCount(kTap), 1u);
    EXPECT_TRUE(m_delegate.m_vShot.empty());
}

TEST_F(ThiefTest, SecondHitKnocksBack50UnitsThenClimbingResumes) {
    Thief* thief = newThief(400.f);
    thief->start();
    hit(thief, 2);
    m_director.runFrames(5);
    EXPECT_LT(thief->getPositionY(), 400.f - 40.f);
    // The knock-back ends in the sixth frame's actions; the climb restarts in that frame's updates.
    m_director.runFrames(1);
    // 400 - 50 + 3: the climb adds nothing during the knock-back and takes one step in the frame
    // that ends it.
    EXPECT_NEAR(thief->getPositionY(), 353.f, 1e-3f);
    m_director.runFrames(11);
    // The climbing cycle alone is left; the knock-back is over.
    EXPECT_EQ(thief->getNumberOfRunningActions(), 1u);
    EXPECT_GT(thief->getPositionY(), 370.f);
    EXPECT_EQ(thief->getSatus(), kThiefStatusClimbing);
}

TEST_F(ThiefTest, ThirdHitDuringTheKnockBackCounts) {
    Thief* thief = newThief(400.f);
    thief->start();
    hit(thief, 2);
    m_director.runFrames(3);
    hit(thief, 1);
    EXPECT_EQ(thief->getHitCount(), 3);
    EXPECT_EQ(effectCount(kTap), 3u);
    // Completes the same six frames, so the third hit neither restarts nor lengthens the
    // knock-back.
    m_director.runFrames(3);
    EXPECT_NEAR(thief->getPositionY(), 353.f, 1e-3f);
    // One more hit now is the fourth: the fall.
    hit(thief, 1);
    EXPECT_EQ(m_delegate.m_vShot.size(), 1u);
}

TEST_F(ThiefTest, FourthHitFallsToTheGroundAndTellsTheDelegateOnce) {
    Thief* thief = newThief(400.f);
    thief->start();
    hit(thief, 2);
    // One frame more than the knock-back takes, so the thief is climbing again when the last two
    // hits land.
    m_director.runFrames(7);
    // Taken before the fall starts, because the landing place is measured from here: 40 units to
    // the right, at height 0.
    const engine::Vec2 top = thief->getPosition();
    hit(thief, 2);
    ASSERT_EQ(m_delegate.m_vShot.size(), 1u);
    EXPECT_EQ(m_delegate.m_vShot[0], thief);
    EXPECT_EQ(effectCount(kFall), 1u);

    // The fall takes 45 frames, and until it ends the status is still climbing.
    m_director.runFrames(44);
    EXPECT_EQ(thief->getSatus(), kThiefStatusClimbing);
    m_director.runFrames(1);
    EXPECT_EQ(thief->getSatus(), kThiefStatusFallen);
    EXPECT_NEAR(thief->getPositionX(), top.x + 40.f, 1e-3f);
    EXPECT_NEAR(thief->getPositionY(), 0.f, 1e-3f);
    EXPECT_NEAR(thief->getRotation(), 45.f, 1e-3f);
    // A climb that started again would lift the thief off the ground here.
    m_director.runFrames(10);
    EXPECT_NEAR(thief->getPositionY(), 0.f, 1e-3f);
}

TEST_F(ThiefTest, FourthHitDuringTheKnockBackFallsWithoutClimbingAgain) {
    Thief* thief = newThief(400.f);
    thief->start();
    hit(thief, 2);
    m_director.runFrames(2);
    hit(thief, 2);
    // Longer than the 45 frames of the fall, so a climb resumed by the interrupted knock-back
    // would have time to show.
    m_director.runFrames(60);
    EXPECT_EQ(thief->getSatus(), kThiefStatusFallen);
    EXPECT_NEAR(thief->getPositionY(), 0.f, 1e-3f);
}

TEST_F(ThiefTest, HitsDuringTheFallOnlySound) {
    Thief* thief = newThief(600.f);
    // The thief was never started: hits count and the fall runs without a climb.
    hit(thief, 4);
    m_director.runFrames(2);
    hit(thief, 3);
    EXPECT_EQ(thief->getHitCount(), 7);
    EXPECT_EQ(effectCount(kTap), 7u);
    EXPECT_EQ(effectCount(kFall), 1u);
    EXPECT_EQ(m_delegate.m_vShot.size(), 1u);
    m_director.runFrames(45);
    EXPECT_EQ(thief->getSatus(), kThiefStatusFallen);
}

TEST_F(ThiefTest, EscapedThiefCannotBeKnockedOff) {
    Thief* thief = newThief(751.f);
    thief->start();
    m_director.runFrames(1);
    ASSERT_EQ(thief->getSatus(), kThiefStatusEscaped);
    hit(thief, 4);
    // At 754 the thief is well above the hittable line of 250, so it is the escaped status that
    // refuses the hits.
    EXPECT_EQ(thief->getHitCount(), 0);
    EXPECT_EQ(effectCount(kTap), 0u);
    EXPECT_TRUE(m_delegate.m_vShot.empty());
}

TEST_F(ThiefTest, LeavingTheStageStopsTheClimb) {
    Thief* thief = newThief(300.f);
    thief->start();
    m_director.runFrames(2);
    // Holds the thief while it has no parent; the scene keeps it again once it is added back.
    thief->retain();
    // Without cleanup, so the climb must stop because the thief left the stage and not because its
    // actions were cleared.
    thief->removeFromParentAndCleanup(false);
    m_scene->addChild(thief);
    thief->release();
    m_director.runFrames(5);
    EXPECT_FLOAT_EQ(thief->getPositionY(), 306.f);
}

TEST_F(ThiefTest, PauseFreezesTheClimbAndResumeGoesOn) {
    Thief* thief = newThief(300.f);
    thief->start();
    thief->pause();
    m_director.runFrames(5);
    EXPECT_FLOAT_EQ(thief->getPositionY(), 300.f);
    thief->resume();
    m_director.runFrames(5);
    // 5 x 3 units from 300: the paused frames are not made up.
    EXPECT_FLOAT_EQ(thief->getPositionY(), 315.f);
}

}  // namespace
