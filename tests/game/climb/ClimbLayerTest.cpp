/*
 * Plays the climbing scene from the flickering lights to the win, the game-over board or the move
 * to the race, on a clock the tests advance by frames or seconds. Tests either start at the
 * opening or jump to the moment the first thief is on the wall, then place thieves by hand so that
 * random positions do not matter. Touches go through the director, and results are read from the
 * layer's state, its time bar, the thieves' hit counts and the sound effects recorded as playing.
 * Tables of cases cover when, where and whom a tap can hit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Chase/TimeLayer.h"
#include "ClimbTestSupport.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/NotifyNames.h"
#include "Tracking/GameOverBoard.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/ProgressBar.h"
#include "support/Retained.h"

namespace vftest {
namespace {

// ---------------------------------------------------------------- opening

TEST_F(ClimbSceneTest, TheLightsFlickerThenTheTorchComesOnAndPlayStarts) {
    // The test walks one timeline, so its checks must stay in time order: the clock only moves
    // forward.
    startScene();
    EXPECT_STREQ(m_layer->getClassName(), "ClimbLayer");
    EXPECT_TRUE(m_layer->getClipper()->isInverted());
    EXPECT_FLOAT_EQ(m_layer->getClipper()->getAlphaThreshold(), 0.01f);
    EXPECT_EQ(m_layer->getClipper()->getStencil(), m_layer->getTorchStencil());
    EXPECT_EQ(m_layer->getButtonsLayer()->getLocalZOrder(), ClimbLayer::kButtonsZOrder);
    EXPECT_FALSE(m_layer->getButtonsLayer()->getNextButton()->isVisible());
    EXPECT_TRUE(isLooping(kLightBrokenLoop));

    // The state changes at 3 s, so it is sampled 0.05 s before and after.
    m_director.runUntil(2.95);
    EXPECT_EQ(m_layer->getState(), ClimbLayer::kStateDark);
    EXPECT_EQ(effectCount(kFocusSound), 0u);
    EXPECT_FLOAT_EQ(m_layer->getTorch()->getScale(), 0.f);

    // Both torch sequences call the focus sound: it sounds twice at 3 s.
    m_director.runUntil(3.05);
    EXPECT_EQ(m_layer->getState(), ClimbLayer::kStatePlaying);
    EXPECT_EQ(effectCount(kFocusSound), 2u);

    m_director.runUntil(3.5);
    // Torch and stencil must reach full size together: one is the picture of the beam, the other
    // the shape that cuts the hole in the darkness.
    EXPECT_FLOAT_EQ(m_layer->getTorch()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(m_layer->getTorchStencil()->getScale(), 1.f);
    EXPECT_TRUE(m_layer->getThieves().empty());
    EXPECT_TRUE(isLooping(kLightBrokenLoop));

    // At this moment four things happen together: the broken-light loop gives way to the countdown
    // loop, the background picture changes, and the first thief appears with its sound.
    m_director.runUntil(kPlaySeconds);
    EXPECT_FALSE(isLooping(kLightBrokenLoop));
    EXPECT_TRUE(isLooping(kCountdownLoop));
    EXPECT_EQ(m_layer->getBackground()->getPictureName(), "Content/thief/bg_2.jpg");
    ASSERT_EQ(m_layer->getThieves().size(), 1u);
    EXPECT_EQ(effectCount(kThiefSound), 1u);
    const Thief* thief = m_layer->getThieves().front();
    EXPECT_EQ(thief->getParent(), m_layer->getBackground());
    // The thief's x varies, so the test checks its limits and not a fixed value.
    EXPECT_GE(thief->getPositionX(), 100.f);
    EXPECT_LE(thief->getPositionX(), 900.f);

    m_director.runUntil(6.0);
    EXPECT_EQ(m_layer->getDarkness()->getOpacity(), 255);
    // A thief every 8 s.
    m_director.runUntil(kPlaySeconds + 8.0);
    EXPECT_EQ(effectCount(kThiefSound), 2u);
}

TEST_F(ClimbSceneTest, WithoutItsBackgroundTheSceneIsNotBuilt) {
    // The background is essential: without it scene() gives null, unlike the torch picture, whose
    // loss the scene survives.
    removePicture("Content/thief/1.jpg");
    EXPECT_EQ(ClimbLayer::scene(), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("Content/thief/1.jpg"));
}

TEST_F(ClimbSceneTest, WithoutTheTorchPictureTheSceneStaysLitAndPlayable) {
    removePicture("Content/thief/mask_layer.png");
    startPlay();
    EXPECT_EQ(m_director.countLogLines("Content/thief/mask_layer.png"), 1u);
    // By 6 s the darkness would normally be fully opaque. Without a torch there would be no hole
    // to see through, so it must stay at zero.
    m_director.runUntil(6.0);
    EXPECT_EQ(m_layer->getDarkness()->getOpacity(), 0);
    Thief* thief = m_layer->getThieves().front();
    // Placed here, the thief is under both the resting beam and the finger at kOnThief, so one tap
    // must count as one hit.
    thief->setPosition(kUnderBeam);
    m_director.tap(kOnThief);
    EXPECT_EQ(thief->getHitCount(), 1);
}

// ---------------------------------------------------------------- when taps count

struct TapTimeCase {
    const char* name;
    // Time since the scene began, not a wait added to the opening.
    double seconds;
    // Ends play by notification before the touch is made.
    bool endPlayFirst;
    // Whether the scene takes the touch, which decides the drag, the tap sound and the hit
    // together.
    bool claimed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const TapTimeCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for each row of the table, so one case cannot leave its state to
// the next.
class ClimbTapTimeTest : public ClimbSceneTest, public ::testing::WithParamInterface<TapTimeCase> {};

TEST_P(ClimbTapTimeTest, OnlyTouchesBegunWhilePlayingDragTheTorchOrHit) {
    const TapTimeCase& c = GetParam();
    startScene();
    m_director.runUntil(c.seconds);
    if (c.endPlayFirst) {
        // Posting the notification ends play without running down the countdown. The loop that
        // follows walks a copy of the child list, because taking the board away changes the
        // layer's own list.
        engine::NotificationCenter::getInstance()->postNotification(kNotifyTimesUp);
        // The board would take the touch itself; without it the scene alone decides.
        for (engine::Node* child : std::vector<engine::Node*>(m_layer->getChildren()))
            if (auto* board = dynamic_cast<GameOverBoard*>(child)) board->disappear();
        ASSERT_EQ(childrenOfClass(m_layer, "GameOverBoard"), 0);
    }
    // A thief that could be hit, if one is on the wall.
    std::optional<int> hitsBefore;
    // The wall is empty before play and after it ends, so the hit check is skipped there by
    // leaving the optional unset.
    if (!m_layer->getThieves().empty()) {
        m_layer->getThieves().front()->setPosition(kUnderBeam);
        hitsBefore = m_layer->getThieves().front()->getHitCount();
    }
    // Counting from here leaves out sounds made earlier in the scene.
    const size_t tapsBefore = effectCount(kTapSound);

    m_director.touchDown(kOnThief);
    m_director.touchMove(kOnThief + engine::Vec2(40.f, -30.f));
    m_director.touchUp(kOnThief + engine::Vec2(40.f, -30.f));

    // The beam moves by the finger's own displacement, (40, -30), when the touch is claimed.
    // Otherwise it stays put, and the torch and its stencil must agree in both cases.
    const engine::Vec2 expected = c.claimed ? kBeamCentre + engine::Vec2(40.f, -30.f) : kBeamCentre;
    EXPECT_EQ(m_layer->getTorchStencil()->getPosition(), expected);
    EXPECT_EQ(m_layer->getTorch()->getPosition(), expected);
    EXPECT_EQ(effectCount(kTapSound) - tapsBefore, c.claimed ? 1u : 0u);
    if (hitsBefore) {
        EXPECT_EQ(m_layer->getThieves().front()->getHitCount(), *hitsBefore + (c.claimed ? 1 : 0));
    }
}

// At 3.3 s the state is already playing, as the opening test finds at 3.05 s, yet touches are
// still refused. They count at 3.8 s, after the first thief has come.
INSTANTIATE_TEST_SUITE_P(Times, ClimbTapTimeTest,
                         ::testing::Values(TapTimeCase{"DuringTheFlicker", 1.0, false, false},
                                           TapTimeCase{"TorchOnButNotYetStarted", 3.3, false, false},
                                           TapTimeCase{"WhilePlaying", 3.8, false, true},
                                           TapTimeCase{"AfterPlayEnded", 3.8, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- beam and finger

struct BeamCase {
    const char* name;
    // A zero vector means that the beam is left at its starting place.
    engine::Vec2 torchDrag;
    engine::Vec2 thief;
    engine::Vec2 finger;
    int hits;
};

void PrintTo(const BeamCase& c, std::ostream* os) {
    *os << c.name;
}

class ClimbBeamTest : public ClimbSceneTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(ClimbBeamTest, ATapHitsOnlyAThiefUnderBothTheBeamAndTheFinger) {
    const BeamCase& c = GetParam();
    startPlay();
    // The drag comes before the thief is put in place, so the touch that starts it is not the one
    // being tested.
    if (c.torchDrag != engine::Vec2()) {
        m_director.touchDown(kBeamCentre);
        m_director.touchMove(kBeamCentre + c.torchDrag);
        m_director.touchUp(kBeamCentre + c.torchDrag);
    }
    Thief* thief = m_layer->getThieves().front();
    // A thief at (512, 480) has its middle quarter at x 482..542, y 352.5..437.5, so a finger at
    // (512, 400) hits and one at x 580 misses. At x 630 the quarter starts at 600, past the
    // torch's 587. Dragging the torch by 288 moves its span to 725..875, which covers a thief at x
    // 800 with its 770..830.
    thief->setPosition(c.thief);
    m_director.tap(c.finger);
    EXPECT_EQ(thief->getHitCount(), c.hits);
    // The tap sound goes with a hit, so a miss has to be silent.
    EXPECT_EQ(effectCount(kTapSound), static_cast<size_t>(c.hits));
}

// The torch's middle quarter spans 437..587 x 309..459; a thief 120 x 170, anchored at its top
// centre, has its middle quarter 30 units either side of x and 42.5..127.5 units below its top.
INSTANTIATE_TEST_SUITE_P(
    Places, ClimbBeamTest,
    ::testing::Values(BeamCase{"UnderBeamAndFinger", {}, {512.f, 480.f}, {512.f, 400.f}, 1},
                      BeamCase{"OutsideTheBeam", {}, {800.f, 480.f}, {800.f, 400.f}, 0},
                      BeamCase{"InTheDiscButNotItsMiddleQuarter", {}, {630.f, 480.f}, {630.f, 400.f}, 0},
                      BeamCase{"FingerBesideTheThief", {}, {512.f, 480.f}, {580.f, 400.f}, 0},
                      BeamCase{"BeamDraggedOntoTheThief", {288.f, 0.f}, {800.f, 480.f}, {800.f, 400.f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct OldestCase {
    const char* name;
    EThiefStatus olderStatus;
    int olderHits;
    int newerHits;
};

void PrintTo(const OldestCase& c, std::ostream* os) {
    *os << c.name;
}

class ClimbOldestTest : public ClimbSceneTest, public ::testing::WithParamInterface<OldestCase> {};

// The two thieves stand on the same spot, so neither beam nor finger can tell them apart; list
// order and status alone decide.
TEST_P(ClimbOldestTest, OfTwoThievesUnderBeamAndFingerOnlyTheOldestClimbingOneIsHit) {
    const OldestCase& c = GetParam();
    startPlay();
    // Adds the second thief at once instead of waiting 8 s for the timed one. New thieves go to
    // the end of the list, so index 0 is the older.
    m_layer->randomCreateTarget();
    ASSERT_EQ(m_layer->getThieves().size(), 2u);
    Thief* older = m_layer->getThieves()[0];
    Thief* newer = m_layer->getThieves()[1];
    older->setPosition(kUnderBeam);
    newer->setPosition(kUnderBeam);
    // The status is set directly, which leaves the older thief in the list but no longer a target.
    older->setSatus(c.olderStatus);
    m_director.tap(kOnThief);
    EXPECT_EQ(older->getHitCount(), c.olderHits);
    EXPECT_EQ(newer->getHitCount(), c.newerHits);
}

// The hits add up to one in each row: a thief that is no longer climbing is passed over, and the
// tap goes to the next.
INSTANTIATE_TEST_SUITE_P(Status, ClimbOldestTest,
                         ::testing::Values(OldestCase{"BothClimbing", kThiefStatusClimbing, 1, 0},
                                           OldestCase{"OlderFallen", kThiefStatusFallen, 0, 1},
                                           OldestCase{"OlderEscaped", kThiefStatusEscaped, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- dragging to the edge

struct EdgeCase {
    const char* name;
    // Finger motion for one move; the beam should follow by the same amount.
    engine::Vec2 step;
    int moves;
    // The last centre still on the screen, which need not be the edge itself.
    engine::Vec2 stopsAt;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class ClimbEdgeTest : public ClimbSceneTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ClimbEdgeTest, TheBeamFollowsTheFingersMotionAndItsCentreNeverLeavesTheScreen) {
    const EdgeCase& c = GetParam();
    startPlay();
    // The finger starts off the beam: the torch follows the motion, not the place.
    engine::Vec2 finger(300.f, 600.f);
    m_director.touchDown(finger);
    for (int i = 0; i < c.moves; ++i) {
        // The finger keeps going even when the beam has stopped, so later moves go on asking for a
        // step off the screen.
        finger = finger + c.step;
        m_director.touchMove(finger);
        const engine::Vec2 centre = m_layer->getTorchStencil()->getPosition();
        // Checked after each move, since a brief excursion would not show in the final position.
        ASSERT_TRUE(engine::Rect(0.f, 0.f, 1024.f, 768.f).containsPoint(centre)) << i;
    }
    m_director.touchUp(finger);
    // A step that would take the centre off the screen is refused whole, not shortened. Going
    // right, 512 + 73 x 7 = 1023 and the next step would give 1030, so it stops at 1023. Going up,
    // 384 + 54 x 7 = 762. The single jump would reach 1112, so the beam does not move.
    EXPECT_EQ(m_layer->getTorchStencil()->getPosition(), c.stopsAt);
    EXPECT_EQ(m_layer->getTorch()->getPosition(), c.stopsAt);
}

INSTANTIATE_TEST_SUITE_P(Directions, ClimbEdgeTest,
                         ::testing::Values(EdgeCase{"Right", {7.f, 0.f}, 120, {1023.f, 384.f}},
                                           EdgeCase{"Left", {-7.f, 0.f}, 120, {1.f, 384.f}},
                                           EdgeCase{"Up", {0.f, 7.f}, 120, {512.f, 762.f}},
                                           EdgeCase{"Down", {0.f, -7.f}, 120, {512.f, 6.f}},
                                           EdgeCase{
                                               "OneLongJumpOffTheScreen", {600.f, 0.f}, 1, {512.f, 384.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- end of play

TEST_F(ClimbSceneTest, TheFifthKnockOffEndsPlayAtOnceWithoutTheBoard) {
    startPlay();
    int nextNotices = 0;
    int timesUp = 0;
    countPosts(kNotifyShowNextNotice, nextNotices);
    countPosts(kNotifyTimesUp, timesUp);
    // This first knock-off and the three in the loop make four stars, one short of a win.
    knockOff(m_layer->getThieves().front());
    for (int i = 0; i < 3; ++i)
        knockOffNewThief();
    EXPECT_EQ(m_layer->getTimeLayer()->getCurrentScore(), 4);
    EXPECT_EQ(m_layer->getState(), ClimbLayer::kStatePlaying);

    m_layer->randomCreateTarget();
    Thief* fifth = m_layer->getThieves().back();
    // The wait lets the crawl loop start, so its silence after the win shows that it was stopped
    // and not that it had yet to begin.
    m_director.runSeconds(1.1);
    ASSERT_TRUE(isLooping(kCrawlLoop));
    for (int hit = 0; hit < 3; ++hit) {
        // Another climbing thief under the beam could take the tap, so the wall is cleared before
        // each hit. The fifth is also moved back, because it climbs between taps.
        clearWallBut(fifth);
        fifth->setPosition(kUnderBeam);
        m_director.tap(kOnThief);
        m_director.runSeconds(0.2);
    }
    clearWallBut(fifth);
    fifth->setPosition(kUnderBeam);
    // The finger goes down without lifting, so the checks see the scene as the hit leaves it.
    // Three hits came before, making this the fourth, which knocks the thief off.
    m_director.touchDown(kOnThief);

    // In the frame of the fourth hit.
    EXPECT_EQ(m_layer->getState(), ClimbLayer::kStateOver);
    EXPECT_EQ(m_layer->getTimeLayer()->getCurrentScore(), 5);
    EXPECT_EQ(nextNotices, 2) << "once by the time bar, once by the scene";
    EXPECT_TRUE(m_layer->getThieves().empty());
    EXPECT_EQ(childrenOfClass(m_layer->getBackground(), "Thief"), 0);
    EXPECT_FALSE(isLooping(kCrawlLoop));
    EXPECT_FALSE(isLooping(kCountdownLoop));
    EXPECT_TRUE(GameController::getInstance()->getIsPlayingThiefCraw()) << "ending play keeps the flag";
    m_director.touchUp(kOnThief);
    EXPECT_TRUE(m_layer->getButtonsLayer()->getNextButton()->isVisible());

    // The countdown was stopped: no board, ever.
    m_director.runSeconds(ClimbLayer::kGameSeconds + 5.0);
    // The run outlasts a whole countdown, so a timer still going would have reported by now.
    EXPECT_EQ(timesUp, 0);
    EXPECT_EQ(childrenOfClass(m_layer, "GameOverBoard"), 0);
    EXPECT_TRUE(m_layer->getThieves().empty()) << "no thief comes after the win";
    // The win takes the darkness away again.
    EXPECT_EQ(m_layer->getDarkness()->getOpacity(), 0);
}

struct BoardCase {
    const char* name;
    // Tag of the button in the board's menu.
    int tag;
    // Class name expected of the first layer in the scene that follows.
    const char* nextClass;
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class ClimbBoardTest : public ClimbSceneTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ClimbBoardTest, TimeUpWithFourStarsShowsTheBoardWhoseButtonsRestartOrGoOn) {
    const BoardCase& c = GetParam();
    startPlay();
    // Four stars are the most a player can have and still lose, so this is the closest case to a
    // win.
    knockOff(m_layer->getThieves().front());
    for (int i = 0; i < 3; ++i)
        knockOffNewThief();
    int nextNotices = 0;
    countPosts(kNotifyShowNextNotice, nextNotices);

    // Half a second before the countdown ends nothing may have changed; the next second crosses
    // the end by the other half.
    m_director.runUntil(kPlaySeconds + ClimbLayer::kGameSeconds - 0.5);
    EXPECT_EQ(childrenOfClass(m_layer, "GameOverBoard"), 0);
    EXPECT_EQ(m_layer->getState(), ClimbLayer::kStatePlaying);
    m_director.runSeconds(1.0);

    EXPECT_EQ(m_layer->getState(), ClimbLayer::kStateOver);
    EXPECT_EQ(m_layer->getTimeLayer()->getCurrentScore(), 4);
    EXPECT_EQ(nextNotices, 0);
    GameOverBoard* board = nullptr;
    for (engine::Node* child : m_layer->getChildren())
        if (auto* b = dynamic_cast<GameOverBoard*>(child)) board = b;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getLocalZOrder(), ClimbLayer::kBoardZOrder);
    EXPECT_TRUE(m_layer->getThieves().empty());
    EXPECT_EQ(childrenOfClass(m_layer->getBackground(), "Thief"), 0);
    EXPECT_FALSE(isLooping(kCrawlLoop));
    EXPECT_FALSE(isLooping(kCountdownLoop));

    // The board has dropped in; press its button.
    m_director.runSeconds(1.0);
    engine::Node* button = board->getMenu()->getChildByTag(c.tag);
    ASSERT_NE(button, nullptr);
    const engine::Size& size = button->getContentSize();
    // The middle of the button is given in its own coordinates, while a tap needs screen
    // coordinates, so it is converted through the board and menu above it.
    m_director.tap(button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    m_director.runSeconds(1.0);

    engine::Scene* running = m_director.director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    const engine::Node* layer = running->getChildren().front();
    EXPECT_STREQ(layer->getClassName(), c.nextClass);
    EXPECT_NE(layer, m_layer);
    // Applies to the restart case; for the race the cast gives null. One second after the press a
    // new scene is still in its opening, which lasts 3 s, so it must be dark, with no thieves and
    // no stars.
    if (const auto* fresh = dynamic_cast<const ClimbLayer*>(layer)) {
        EXPECT_EQ(fresh->getState(), ClimbLayer::kStateDark);
        EXPECT_TRUE(fresh->getThieves().empty());
        EXPECT_EQ(fresh->getTimeLayer()->getCurrentScore(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClimbBoardTest,
                         ::testing::Values(BoardCase{"YesPlaysAFreshScene", 100, "ClimbLayer"},
                                           BoardCase{"NoGoesOnToTheRace", 101, "RaceLayer"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbSceneTest, NextGoesToTheRaceAndPhotoOnlyLogs) {
    startPlay();
    // The handler is called directly, so it does not matter that Next is still hidden at this
    // point of play.
    m_layer->onButtonClicked(m_layer->getButtonsLayer()->getPhotoButton());
    EXPECT_TRUE(m_director.hasLogLine("share......"));
    // A second is long enough for a scene change to show, so finding the same layer afterwards
    // proves that the photo button leaves the scene in place.
    m_director.runSeconds(1.0);
    EXPECT_EQ(m_director.director()->getRunningScene()->getChildren().front(), m_layer);

    m_layer->onButtonClicked(m_layer->getButtonsLayer()->getNextButton());
    m_director.runSeconds(1.0);
    EXPECT_STREQ(m_director.director()->getRunningScene()->getChildren().front()->getClassName(),
                 "RaceLayer");
    EXPECT_FALSE(isLooping(kCountdownLoop)) << "leaving stops the scene's loops";
}

// ---------------------------------------------------------------- the crawl loop

struct CrawlCase {
    const char* name;
    bool knockOff;
};

void PrintTo(const CrawlCase& c, std::ostream* os) {
    *os << c.name;
}

class ClimbCrawlTest : public ClimbSceneTest, public ::testing::WithParamInterface<CrawlCase> {};

TEST_P(ClimbCrawlTest, TheCrawlLoopStopsSoonAfterTheLastThiefLeavesAndRestartsWithTheNext) {
    startPlay();
    Thief* first = m_layer->getThieves().front();
    // The layer lets go of the first thief during the loop, but its pointer is still compared with
    // later ones. Holding it keeps the address from being reused by a new thief.
    const vftest::Retained holdFirst(first);
    if (GetParam().knockOff) knockOff(first);

    // The first thief leaves the wall (fallen or escaped); the second arrives at 11.6 s.
    std::optional<double> left, stopped, arrived, restarted;
    bool wasLooping = false;
    // Runs frame by frame to note the time of each event to within one frame. It ends when the
    // loop restarts, or at 16 s, well after the second thief is due.
    while (m_director.seconds() < 16.0 && !restarted) {
        m_director.runFrames(1);
        const double now = m_director.seconds();
        const auto& thieves = m_layer->getThieves();
        // Status is read only while the first thief heads the list; the first change from climbing
        // counts as leaving, whether it fell or got away.
        if (!left && !thieves.empty() && thieves.front() == first &&
            first->getSatus() != kThiefStatusClimbing)
            left = now;
        if (!arrived && !thieves.empty() && thieves.back() != first) arrived = now;
        const bool looping = isLooping(kCrawlLoop);
        // Playing before and silent now marks the stop. The flag must be cleared in the same
        // frame, since the restart for the next thief is expected with the flag set again.
        if (wasLooping && !looping) {
            stopped = now;
            EXPECT_FALSE(GameController::getInstance()->getIsPlayingThiefCraw());
        }
        // The loop also starts for the first thief, so a start counts as a restart only once the
        // second has arrived.
        if (!wasLooping && looping && arrived) restarted = now;
        wasLooping = looping;
    }
    // The four times are optional, so this has to pass before they are read.
    ASSERT_TRUE(left && stopped && arrived && restarted);
    EXPECT_GT(*stopped, *left);
    EXPECT_LE(*stopped - *left, 2.0);
    EXPECT_GE(*restarted, *arrived);
    EXPECT_LE(*restarted - *arrived, 1.0);
    EXPECT_TRUE(GameController::getInstance()->getIsPlayingThiefCraw());
}

INSTANTIATE_TEST_SUITE_P(Ways, ClimbCrawlTest,
                         ::testing::Values(CrawlCase{"Escaped", false}, CrawlCase{"KnockedOff", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbSceneTest, LeavingTheSceneStopsItsLoopsButKeepsTheCrawlFlag) {
    startPlay();
    // Gives the crawl loop time to begin; stopping a loop that is not playing would prove nothing.
    m_director.runSeconds(1.5);
    ASSERT_TRUE(isLooping(kCrawlLoop));
    m_director.director()->replaceScene(engine::Scene::create());
    // The swap is carried out as frames run, so the old scene's loops are checked after two of
    // them.
    m_director.runFrames(2);
    EXPECT_FALSE(isLooping(kCrawlLoop));
    EXPECT_FALSE(isLooping(kCountdownLoop));
    // Unlike the last thief leaving the wall, which clears the flag, leaving the scene silences
    // the loop and keeps the flag set.
    EXPECT_TRUE(GameController::getInstance()->getIsPlayingThiefCraw());
}

TEST_F(ClimbSceneTest, LeavingDuringTheFlickerStopsTheBrokenLightLoop) {
    startScene();
    // One second falls within the flicker, before the broken-light loop would end by itself.
    m_director.runUntil(1.0);
    ASSERT_TRUE(isLooping(kLightBrokenLoop));
    m_director.director()->replaceScene(engine::Scene::create());
    m_director.runFrames(2);
    EXPECT_FALSE(isLooping(kLightBrokenLoop));
}

// ---------------------------------------------------------------- pause

TEST_F(ClimbSceneTest, PauseGameFreezesTheClimbingThievesAndTheCountdown) {
    startPlay();
    Thief* thief = m_layer->getThieves().front();
    engine::NotificationCenter::getInstance()->postNotification(kNotifyPauseGame);
    // Both values are read after the pause and compared exactly later, so even one frame of
    // movement would fail the test.
    const float y = thief->getPositionY();
    const float percent = m_layer->getTimeLayer()->getTimeBar()->getPercentage();
    m_director.runSeconds(1.0);
    EXPECT_EQ(thief->getPositionY(), y);
    EXPECT_EQ(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), percent);

    engine::NotificationCenter::getInstance()->postNotification(kNotifyResumeGame);
    // After the resume only directions are checked: the thief must be higher and the time bar
    // lower than at the pause.
    m_director.runSeconds(1.0);
    EXPECT_GT(thief->getPositionY(), y);
    EXPECT_LT(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), percent);
}

}  // namespace
}  // namespace vftest
