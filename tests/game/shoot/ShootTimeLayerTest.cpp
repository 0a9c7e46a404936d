/*
 * Runs the countdown bar and its five stars in a headless director and compares what they show and
 * report with the expected values. A test usually takes a bar from newBar(), starts it, moves the
 * clock with runSeconds() or runFrames(), then reads the fill, the star pictures, the log and the
 * calls the delegate recorded. The recorded calls are not cleared during a test, so a comparison
 * with them covers the whole test up to that point. The last test repeats the main path on a
 * fixture without the art pack.
 */
#include "Tracking/ShootTimeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "Tracking/ShootTimeLayerDelegate.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "game/shoot/ShootTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kEmptyStar = "Content/FindDeer/grade_1.png";
constexpr const char* kFullStar = "Content/FindDeer/grade_2.png";

// Keeps the calls by name in order of arrival, so one comparison checks which came, how often and
// in what sequence.
class RecordingTimeDelegate : public ShootTimeLayerDelegate {
public:
    void onTimesUp() override { calls.push_back("onTimesUp"); }
    void onGameComplete() override { calls.push_back("onGameComplete"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class ShootTimeLayerTest : public shoot_test::ShootTest {
protected:
    // Hands back a bar that already reports to m_delegate and stands in the running scene, so the
    // test has just to call start() or addScore().
    ShootTimeLayer* newBar() {
        ShootTimeLayer* bar = ShootTimeLayer::createone();
        EXPECT_NE(bar, nullptr);
        bar->setDelegate(&m_delegate);
        m_scene->addChild(bar);
        return bar;
    }

    // Reads the pictures in getStars() order. Index 0 is the star at y 36, the lowest one, so a
    // list that begins with full stars means filling from the bottom.
    static std::vector<std::string> starPictures(const ShootTimeLayer* bar) {
        std::vector<std::string> names;
        for (const engine::Sprite* star : bar->getStars())
            names.push_back(star->getPictureName());
        return names;
    }
    // Builds the list that starPictures() should return: kMaxScore empty stars with the first
    // `full` of them replaced. stars(2) gives two full pictures, then three empty ones. `full`
    // must stay between 0 and kMaxScore, since it is used as an index unchecked.
    static std::vector<std::string> stars(int full) {
        std::vector<std::string> names(ShootTimeLayer::kMaxScore, kEmptyStar);
        for (int i = 0; i < full; ++i)
            names[static_cast<size_t>(i)] = kFullStar;
        return names;
    }

    // GoogleTest builds a new fixture for each test, so the list of calls starts empty.
    RecordingTimeDelegate m_delegate;
};

TEST_F(ShootTimeLayerTest, BuildsAFullVerticalBarUnderItsOverlayBesideFiveEmptyStars) {
    // A 16:9 screen replaces the fixture's 4:3 one, where the offset would be zero and a misplaced
    // frame could go unnoticed. It is set before the bar is created; TearDown() puts 4:3 back.
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
    ShootTimeLayer* bar = ShootTimeLayer::createone();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string(bar->getClassName()), "ShootTimeLayer");

    auto* frame = dynamic_cast<engine::Sprite*>(bar->getChildByTag(ShootTimeLayer::kFrameTag));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), 0);
    EXPECT_EQ(frame->getPictureName(), "Content/FindDeer/time_1.png");
    // Kept to the left edge: x as given, y lifted by the 128-unit offset only.
    EXPECT_NEAR(frame->getPositionX(), 30.f, 1e-3f);
    // 288 in the design area plus the offset of 128 gives 416.
    EXPECT_NEAR(frame->getPositionY(), 416.f, 1e-3f);

    engine::ProgressBar* timeBar = bar->getTimeBar();
    ASSERT_NE(timeBar, nullptr);
    EXPECT_EQ(timeBar->getParent(), frame);
    EXPECT_EQ(timeBar->getType(), engine::ProgressBar::Type::Bar);
    // A change rate with x at 0 leaves the width alone, and a midpoint with y at 0 keeps the
    // bottom edge in place, so the fill sinks from the top.
    EXPECT_EQ(timeBar->getBarChangeRate(), engine::Vec2(0.f, 1.f));
    EXPECT_EQ(timeBar->getMidpoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(timeBar->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(timeBar->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(timeBar->getSprite()->getPictureName(), "Content/FindDeer/time_2.png");
    EXPECT_FLOAT_EQ(timeBar->getPercentage(), 100.f);

    auto* overlay = dynamic_cast<engine::Sprite*>(frame->getChildByTag(ShootTimeLayer::kOverlayTag));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getPictureName(), "Content/FindDeer/time_3.png");
    EXPECT_EQ(overlay->getLocalZOrder(), 2);
    EXPECT_EQ(overlay->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_GT(overlay->getLocalZOrder(), timeBar->getLocalZOrder());

    // The stars stand 64 units apart: 36 + 64 * i, which gives 292 for i = 4. The positions are
    // relative to the frame, their parent, so the screen offset does not appear in them.
    const float ys[] = {36.f, 100.f, 164.f, 228.f, 292.f};
    ASSERT_EQ(bar->getStars().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bar->getStars()[i]->getParent(), frame);
        EXPECT_EQ(bar->getStars()[i]->getPosition(), engine::Vec2(80.f, ys[i]));
    }
    EXPECT_EQ(starPictures(bar), stars(0));
    EXPECT_EQ(bar->getScore(), 0);
}

// The fill follows the time left: 30 of 60 s is 50 percent. The end is pinned between 59.9 s, with
// no call yet, and 60.1 s, with one; ten more seconds show that it does not repeat.
TEST_F(ShootTimeLayerTest, DrainsOverTheCountdownThenTellsTheDelegateOnce) {
    ShootTimeLayer* bar = newBar();
    // Asked before the countdown ends, because the "m_pDelegate = " looked for later contains this
    // text too.
    EXPECT_TRUE(m_director.hasLogLine("pDelegate = "));
    bar->start(60.f);
    EXPECT_FLOAT_EQ(bar->getTime(), 60.f);

    m_director.runSeconds(30.0);
    EXPECT_NEAR(bar->getTimeBar()->getPercentage(), 50.f, 0.1f);
    m_director.runSeconds(29.9);
    EXPECT_TRUE(m_delegate.calls.empty());
    m_director.runSeconds(0.2);
    EXPECT_EQ(m_delegate.calls, Calls{"onTimesUp"});
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), 0.f);
    EXPECT_TRUE(m_director.hasLogLine("m_pDelegate = "));

    m_director.runSeconds(10.0);
    EXPECT_EQ(m_delegate.calls, Calls{"onTimesUp"});
}

// Half of 60 s leaves 30 s; the penalty of 5 s makes it 25 s, and 25 / 60 is 41.6667 percent. The
// bar still measures against 60 s, so it goes on draining at the old speed.
TEST_F(ShootTimeLayerTest, PenaltyAtHalfTimeLeavesTwentyFiveSecondsFromFortyOneAndTwoThirdsPercent) {
    ShootTimeLayer* bar = newBar();
    bar->start(60.f);
    m_director.runSeconds(30.0);
    // The time left is read from the bar; put it exactly at half.
    bar->getTimeBar()->setPercentage(50.f);
    bar->subTime(5.f);
    EXPECT_FLOAT_EQ(bar->getTime(), 60.f) << "the length stays; only what is left shrinks";
    m_director.runFrames(1);
    EXPECT_NEAR(bar->getTimeBar()->getPercentage(), 41.6667f, 0.1f);

    // 12.5 s is half of the 25 s left. After 12.3 s more, 24.8 s have passed and nothing is
    // reported; the next 0.3 s crosses 25 s.
    m_director.runSeconds(12.5);
    EXPECT_NEAR(bar->getTimeBar()->getPercentage(), 41.6667f / 2.f, 0.1f);
    m_director.runSeconds(12.3);
    EXPECT_TRUE(m_delegate.calls.empty());
    m_director.runSeconds(0.3);
    EXPECT_EQ(m_delegate.calls, Calls{"onTimesUp"});
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), 0.f);
}

// Time left = length x percentage; a penalty of 5 s with that much or less left ends the countdown
// inside the call, and nothing more follows.
struct PenaltyCase {
    const char* name;
    float length;
    // Written straight into the bar before the penalty, because subTime() works from the fill.
    float percentage;
    // True where length * percentage / 100 is 5 or less.
    bool endsAtOnce;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// bytes.
void PrintTo(const PenaltyCase& c, std::ostream* os) {
    *os << c.name;
}

class ShootTimeLayerPenaltyTest : public ShootTimeLayerTest,
                                  public ::testing::WithParamInterface<PenaltyCase> {};

// The percentage is set after start() and one frame, with no frame between it and subTime(), so
// the penalty works on exactly the value of the case.
TEST_P(ShootTimeLayerPenaltyTest, EndsTheCountdownAtOnceWhenNoMoreThanFiveSecondsAreLeft) {
    ShootTimeLayer* bar = newBar();
    bar->start(GetParam().length);
    m_director.runFrames(1);
    bar->getTimeBar()->setPercentage(GetParam().percentage);
    bar->subTime(5.f);
    EXPECT_EQ(m_delegate.calls, GetParam().endsAtOnce ? Calls{"onTimesUp"} : Calls{});

    // Longer than the time left in these cases, so a late end has arrived by then and a second one
    // would show.
    m_director.runSeconds(GetParam().length + 5.0);
    EXPECT_EQ(m_delegate.calls, Calls{"onTimesUp"}) << "exactly one end, at once or later";
}

// The seconds left are 5, 5, 3, 0, 5.1 and 54 in this order. Five itself counts as the end, while
// 5.1 leaves 0.1 s to run out in the frames that follow. The last argument turns the names into
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(TimeLeft, ShootTimeLayerPenaltyTest,
                         ::testing::Values(PenaltyCase{"ExactlyFive", 10.f, 50.f, true},
                                           PenaltyCase{"ExactlyFiveOfTwenty", 20.f, 25.f, true},
                                           PenaltyCase{"Three", 60.f, 5.f, true},
                                           PenaltyCase{"None", 60.f, 0.f, true},
                                           PenaltyCase{"JustOverFive", 60.f, 8.5f, false},
                                           PenaltyCase{"Plenty", 60.f, 90.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seven points are given for five stars. The fifth fills the last star and reports onGameComplete
// inside addScore(), as no frame runs in the loop; the sixth and seventh change neither score,
// pictures nor calls.
TEST_F(ShootTimeLayerTest, StarsFillBottomFirstWithASparkleAndStopAtFive) {
    ShootTimeLayer* bar = newBar();
    for (int earned = 1; earned <= 7; ++earned) {
        bar->addScore();
        const int expected = earned < 5 ? earned : 5;
        EXPECT_EQ(bar->getScore(), expected);
        EXPECT_EQ(starPictures(bar), stars(expected));
        EXPECT_EQ(m_delegate.calls, earned < 5 ? Calls{} : Calls{"onGameComplete"}) << "after " << earned;
    }

    for (engine::Sprite* star : bar->getStars()) {
        ASSERT_EQ(star->getChildrenCount(), 1u) << "one sparkle per star, none for the extra calls";
        auto* sparkle = dynamic_cast<engine::ParticleSystem*>(star->getChildren()[0]);
        ASSERT_NE(sparkle, nullptr);
        const engine::Size& size = star->getContentSize();
        // The sparkle sits at the star's centre with a variance of half its size, so particles
        // start across the whole picture: on a width of 64, 32 plus or minus 32 covers 0 to 64.
        EXPECT_EQ(sparkle->getPosition(), engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        EXPECT_EQ(sparkle->getPosVar(), engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        EXPECT_TRUE(sparkle->isAutoRemoveOnFinish());
    }
    m_director.runSeconds(10.0);
    for (engine::Sprite* star : bar->getStars())
        EXPECT_EQ(star->getChildrenCount(), 0u) << "the sparkle removes itself";
}

// 15 of 60 s leaves 75 percent, and resetTimer() leaves the fill there although it clears the
// score.
TEST_F(ShootTimeLayerTest, ResetTimerStopsTheCountdownAndClearsStarsButKeepsTheFill) {
    ShootTimeLayer* bar = newBar();
    bar->start(60.f);
    m_director.runSeconds(15.0);
    bar->addScore();
    bar->addScore();
    bar->resetTimer();
    const float fill = bar->getTimeBar()->getPercentage();
    EXPECT_NEAR(fill, 75.f, 0.1f);
    EXPECT_EQ(bar->getScore(), 0);
    EXPECT_EQ(starPictures(bar), stars(0));

    // Longer than the 45 s that were left and than a full 60 s, so a countdown that was still
    // running would have reported its end.
    m_director.runSeconds(70.0);
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), fill);
    EXPECT_TRUE(m_delegate.calls.empty());

    // A new start() fills the bar again and takes the full 60 s instead of going on from 75
    // percent.
    bar->start(60.f);
    m_director.runFrames(1);
    EXPECT_NEAR(bar->getTimeBar()->getPercentage(), 100.f, 0.1f);
    m_director.runSeconds(60.1);
    EXPECT_EQ(m_delegate.calls, Calls{"onTimesUp"});
}

// Neither the fifth star nor resetScore() stops the clock: the end still comes 10 s after start().
// The star given after the reset fills the lowest place again.
TEST_F(ShootTimeLayerTest, ResetScoreClearsStarsWhileTheCountdownGoesOn) {
    ShootTimeLayer* bar = newBar();
    bar->start(10.f);
    for (int i = 0; i < 5; ++i)
        bar->addScore();
    bar->resetScore();
    EXPECT_EQ(bar->getScore(), 0);
    EXPECT_EQ(starPictures(bar), stars(0));
    bar->addScore();
    EXPECT_EQ(starPictures(bar), stars(1));

    m_director.runSeconds(10.1);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(m_delegate.calls, (Calls{"onGameComplete", "onTimesUp"}));
}

TEST_F(ShootTimeLayerTest, PauseHoldsTheCountdownUntilResume) {
    ShootTimeLayer* bar = newBar();
    bar->start(10.f);
    m_director.runSeconds(3.0);
    bar->pause();
    const float fill = bar->getTimeBar()->getPercentage();
    m_director.runSeconds(20.0);
    EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercentage(), fill);
    EXPECT_TRUE(m_delegate.calls.empty());

    // About 7 s are left; the penalty's 2 s wait with the rest of the countdown.
    bar->subTime(5.f);
    // More than the 2 s left after the penalty, so a subTime() that set the paused countdown going
    // would be caught here.
    m_director.runSeconds(5.0);
    EXPECT_TRUE(m_delegate.calls.empty());

    // The 2 s begin to run here: nothing is reported after 1.9 s, and the end has come after 2.1
    // s.
    bar->resume();
    m_director.runSeconds(1.9);
    EXPECT_TRUE(m_delegate.calls.empty());
    m_director.runSeconds(0.2);
    EXPECT_EQ(m_delegate.calls, Calls{"onTimesUp"});
}

// The delegate is optional. The end of the time still writes its log line, and the fifth star,
// which would report onGameComplete, just raises the score to 5.
TEST_F(ShootTimeLayerTest, WithoutADelegateTimeRunsOutQuietly) {
    ShootTimeLayer* bar = ShootTimeLayer::createone();
    m_scene->addChild(bar);
    bar->start(1.f);
    m_director.runSeconds(1.5);
    EXPECT_TRUE(m_director.hasLogLine("m_pDelegate = "));
    for (int i = 0; i < 5; ++i)
        bar->addScore();
    EXPECT_EQ(bar->getScore(), 5);
}

using ShootTimeLayerMissingFilesTest = shoot_test::ShootTestWithoutPack;

// Missing pictures must not change the structure or the rules: the frame and five stars still
// exist, points count and both reports arrive. The delegate is local because this fixture derives
// straight from the one without the pack.
TEST_F(ShootTimeLayerMissingFilesTest, CountsAndScoresWithoutPicturesOrSparkle) {
    RecordingTimeDelegate delegate;
    ShootTimeLayer* bar = ShootTimeLayer::createone();
    ASSERT_NE(bar, nullptr);
    bar->setDelegate(&delegate);
    m_scene->addChild(bar);
    EXPECT_EQ(m_director.countLogLines("'Content/FindDeer/time_1.png'"), 1u);
    ASSERT_NE(bar->getChildByTag(ShootTimeLayer::kFrameTag), nullptr);
    ASSERT_EQ(bar->getStars().size(), 5u);

    bar->start(2.f);
    for (int i = 0; i < 5; ++i)
        bar->addScore();
    // One failed load per star, and a sparkle that cannot load is not added as a child.
    EXPECT_EQ(m_director.countLogLines("ParticleSystem: cannot load 'Particle/scoreStar.plist'"), 5u);
    for (engine::Sprite* star : bar->getStars())
        EXPECT_EQ(star->getChildrenCount(), 0u);
    m_director.runSeconds(2.1);
    EXPECT_EQ(delegate.calls, (Calls{"onGameComplete", "onTimesUp"}));
}

}  // namespace
