/*
 * Plays the footprint trail with scripted fingers and checks the layer's index, stroke state,
 * flashes, blink and change of scene. Opening tests call startScene() and pass the time
 * themselves; the stroke tests begin with startGame() and hand lists of steps to play(). During a
 * stroke the index names the footprint due next; when the stroke ends early it falls back to the
 * last one reached, where play resumes. Reaching footprint 5 takes it to 6, and the next scene
 * follows after a delay.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Component/DogSprite.h"
#include "Component/ScrawlTexture.h"
#include "Component/ThiefSprite.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "TrackTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/TransitionFade.h"

namespace vftest {
namespace {

using S = Step;

// The footprints running a flash (a tint) right now.
std::set<int> flashing(const TrackLayer* layer) {
    // Takes a running action of whatever kind for a flash, so the answer has meaning just where
    // the footprints run no other action. The set drops the order in which the flashes began.
    std::set<int> tags;
    for (const FootPrint* footPrint : layer->getFootPrints())
        if (footPrint->getNumberOfRunningActions() > 0) tags.insert(footPrint->getTag());
    return tags;
}

// Whether GameController was asked for the find-the-animal scene: the director fades to it.
bool askedForShootScene() {
    // Sees the request only while the fade is the running scene. Before the fade starts and after
    // it has finished the answer is false, so callers must ask in between. The check for children
    // comes before front(), which needs at least one.
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
    if (!fade || fade->getIncomingScene()->getChildrenCount() == 0) return false;
    return std::string(fade->getIncomingScene()->getChildren().front()->getClassName()) == "ShootLayer";
}

// The blink is found by its tag on the segment texture; the tests take it as the sign of a wrong
// line.
bool blinking(const TrackLayer* layer) {
    return layer->getSegmentTexture()->getActionByTag(TrackLayer::kBlinkActionTag) != nullptr;
}

// --- the opening ---

using TrackOpeningTest = TrackSceneTest;

// Pins that the footprint at index k carries tag k, which lets the other tests use one number for
// both. Opacity is 0 because no time has been run since the scene started.
TEST_F(TrackOpeningTest, BuildsTheTrailOfSixFaintFootprintsInTagOrder) {
    startScene();
    ASSERT_EQ(m_layer->getFootPrints().size(), 6u);
    const engine::Vec2 expected[] = {{226, 159}, {268, 375}, {498, 289}, {568, 480}, {693, 200}, {782, 451}};
    for (int tag = 0; tag < 6; ++tag) {
        const FootPrint* footPrint = m_layer->getFootPrints()[static_cast<size_t>(tag)];
        EXPECT_EQ(footPrint->getTag(), tag);
        EXPECT_EQ(footPrint->getParent(), m_layer->getTrail());
        EXPECT_EQ(footPrint->getPosition(), expected[tag]);
        EXPECT_EQ(footPrint->getOpacity(), 0);
    }
    EXPECT_EQ(m_layer->getClassName(), std::string("TrackLayer"));
    EXPECT_TRUE(m_layer->getDog()->isDead());
}

// At 10.5 s the footprints are fully visible but a touch on footprint 0 still does nothing. 0.3 s
// later the same touch is accepted, so input opens between the two moments, after the footprints
// have appeared.
TEST_F(TrackOpeningTest, TouchesWaitForTheHandAndFootprintsHaveAppeared) {
    startScene();
    m_director.runSeconds(10.5);
    play({{S::Down, 0}, {S::Up}});
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 0) << "touch input is off during the opening";
    for (const FootPrint* footPrint : m_layer->getFootPrints())
        EXPECT_EQ(footPrint->getOpacity(), 255);

    m_director.runSeconds(0.3);
    // The finger stays down, so the stroke is still active when it is checked.
    play({{S::Down, 0}});
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 1);
    EXPECT_TRUE(m_layer->isStrokeActive());
}

// After 7 s neither runner has an action left. The thief stands beyond footprint 5 at (782, 451),
// and the dog left of footprint 0 at (226, 159), so it does not cover the trail.
TEST_F(TrackOpeningTest, TheThiefRunsTheTrailAndTheDogStopsShortOfIt) {
    startScene();
    m_director.runSeconds(7.0);
    EXPECT_EQ(m_layer->getThief()->getPosition(), engine::Vec2(850, 650));
    EXPECT_EQ(m_layer->getThief()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(m_layer->getDog()->getPosition(), engine::Vec2(150, 200));
    EXPECT_EQ(m_layer->getDog()->getNumberOfRunningActions(), 0u);
}

// On every screen shape the runners start off the screen's left edge and stand where they stand on
// 4:3 relative to the design area once they have run in.
struct RunnerShapeCase {
    const char* name;
    engine::Size frame;
    // How far the 4:3 design area is shifted on this screen; added to the places the runners take
    // on 4:3.
    engine::Vec2 offset;
    friend void PrintTo(const RunnerShapeCase& c, std::ostream* os) { *os << c.name; }
};

class TrackRunnerShapeTest : public TrackSceneTest, public ::testing::WithParamInterface<RunnerShapeCase> {};

TEST_P(TrackRunnerShapeTest, RunnersRunInFromOffScreenToTheirPlacesOnTheDesignArea) {
    const RunnerShapeCase& c = GetParam();
    // The screen shape is set before the scene is built, so the runners are placed for it.
    namespaceVorn::VornVisibleRect::setupVisibleRect(c.frame, engine::Size(1024, 768));
    startScene();
    for (const engine::Node* runner : {static_cast<const engine::Node*>(m_layer->getDog()),
                                       static_cast<const engine::Node*>(m_layer->getThief())}) {
        // Even the right edge lies left of x 0, so no part of the picture shows.
        EXPECT_LT(runner->getBoundingBox().getMaxX(), 0.f) << "visible before its run";
        // Both start at the same height; the thief climbs from 200 to 650 during its run, while
        // the dog ends at the height it began.
        EXPECT_NEAR(runner->getPositionY(), 200.f + c.offset.y, 0.01f);
    }
    m_director.runSeconds(7.0);
    const engine::Vec2 dog = m_layer->getDog()->getPosition();
    EXPECT_NEAR(dog.x, 150.f + c.offset.x, 0.01f);
    EXPECT_NEAR(dog.y, 200.f + c.offset.y, 0.01f);
    const engine::Vec2 thief = m_layer->getThief()->getPosition();
    EXPECT_NEAR(thief.x, 850.f + c.offset.x, 0.01f);
    EXPECT_NEAR(thief.y, 650.f + c.offset.y, 0.01f);
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
}

// The offsets are half of what a larger 4:3 area has beyond 1024 x 768 when 768 units fill the
// screen's height. For 1920 x 1080 the width is 768 * 16 / 9 = 1365.33 and the height three
// quarters of that, 1024: (1365.33 - 1024) / 2 = 170.67 and (1024 - 768) / 2 = 128.
INSTANTIATE_TEST_SUITE_P(Shapes, TrackRunnerShapeTest,
                         ::testing::Values(RunnerShapeCase{"FourByThree", {1024, 768}, {0, 0}},
                                           RunnerShapeCase{"SixteenByNine", {1920, 1080}, {170.67f, 128}},
                                           RunnerShapeCase{"TwentyByNine", {2400, 1080}, {341.33f, 256}},
                                           RunnerShapeCase{
                                               "TwentyOneByNine", {2560, 1080}, {398.22f, 298.67f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- where a stroke may begin ---

struct BeginCase {
    const char* name;
    // Added to the centre of `footPrint`, whichever that is; the cases on footprints 1 and 5 use
    // zero.
    engine::Vec2 offsetFromFootPrint0;
    int footPrint;
    bool claimed;
    friend void PrintTo(const BeginCase& c, std::ostream* os) { *os << c.name; }
};

class TrackBeginTest : public TrackSceneTest, public ::testing::WithParamInterface<BeginCase> {};

// A claimed touch counts footprint 0 at once, so the index becomes 1, and the move onto footprint
// 1 makes it 2. A refused touch leaves 0, and its move changes nothing either.
TEST_P(TrackBeginTest, OnlyTheTouchZoneOfFootprint0StartsTheGame) {
    startGame();
    const BeginCase& c = GetParam();
    m_director.touchDown(centreOf(c.footPrint) + c.offsetFromFootPrint0);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.claimed ? 1 : 0);
    EXPECT_EQ(m_layer->isStrokeActive(), c.claimed);
    // Footprint 0 never flashes; nothing else does for a touch.
    EXPECT_TRUE(flashing(m_layer).empty());
    // An unclaimed touch's moves do not reach the scene either.
    m_director.touchMove(centreOf(1));
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.claimed ? 2 : 0);
}

// The zone ends between 26 and 34 units to the right of the centre. It is not a circle around it:
// (26, -26) is about 36.8 units away and counts, while (34, 0) is nearer and does not.
INSTANTIATE_TEST_SUITE_P(Cases, TrackBeginTest,
                         ::testing::Values(BeginCase{"OnFootprint0", {0, 0}, 0, true},
                                           BeginCase{"InsideTheZoneNearItsEdge", {26, -26}, 0, true},
                                           BeginCase{"OnThePictureOutsideTheZone", {34, 0}, 0, false},
                                           BeginCase{"OnFootprint1", {0, 0}, 1, false},
                                           BeginCase{"OnFootprint5", {0, 0}, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the move rules ---

struct StrokeCase {
    const char* name;
    std::vector<Step> steps;
    // With `active` set this is the footprint due next; after a wrong line it is the last one
    // reached.
    int index;
    bool active;
    // Whether the segment must be blinking after the last step.
    bool invalid;
    // The tags still flashing after the last step. A wrong line adds the footprint that was due:
    // skipping from 2 to 4 gives 1 and 2 for being reached and 3 as the one missed.
    std::set<int> flashed;
    friend void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }
};

class TrackStrokeTest : public TrackSceneTest, public ::testing::WithParamInterface<StrokeCase> {};

// The steps run as one finger, then index, stroke, blink and flashes are compared together, so a
// step that gets the index right but leaves the stroke open still fails.
TEST_P(TrackStrokeTest, FollowsTheRules) {
    startGame();
    const StrokeCase& c = GetParam();
    play(c.steps);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.index);
    EXPECT_EQ(m_layer->isStrokeActive(), c.active);
    EXPECT_EQ(blinking(m_layer), c.invalid);
    EXPECT_EQ(flashing(m_layer), c.flashed);
    // A finger that drew a wrong line was given up: it reaches nothing any more, not even its lift.
    if (c.invalid) {
        // The given-up finger crosses the footprint to resume from and the one after it, the two
        // most likely to move the index by mistake.
        play({{S::Glide, c.index}, {S::Glide, c.index + 1}, {S::Up}});
        EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.index);
    }
}

// In SkippingFrom2To4IsWrong the index goes 1, 2, 3 as footprints 0, 1 and 2 are taken. Footprint
// 4 is touched while 3 is due, so the stroke ends and the index falls back to 2. Touching an
// earlier footprint after leaving the current one ends the stroke in the same way, while a small
// move on the start footprint does nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackStrokeTest,
    ::testing::Values(
        StrokeCase{"ReachingTheNextCounts", {{S::Down, 0}, {S::Glide, 1}}, 2, true, false, {1}},
        StrokeCase{"MovingStraightIntoTheNextCounts", {{S::Down, 0}, {S::Jump, 1}}, 2, true, false, {1}},
        StrokeCase{"MovingOnTheStartFootprintIsNothing", {{S::Down, 0}, {S::Nudge}}, 1, true, false, {}},
        StrokeCase{"StrokesGoOnFootprintAfterFootprint",
                   {{S::Down, 0}, {S::Glide, 1}, {S::Glide, 2}, {S::Glide, 3}},
                   4,
                   true,
                   false,
                   {1, 2, 3}},
        StrokeCase{"SkippingFromTheStartIsWrong", {{S::Down, 0}, {S::Glide, 2}}, 0, false, true, {1}},
        StrokeCase{"SkippingFrom2To4IsWrong",
                   {{S::Down, 0}, {S::Glide, 1}, {S::Glide, 2}, {S::Glide, 4}},
                   2,
                   false,
                   true,
                   {1, 2, 3}},
        StrokeCase{"ComingBackOntoTheStartIsWrong",
                   {{S::Down, 0}, {S::Gap, 0, 1}, {S::Glide, 0}},
                   0,
                   false,
                   true,
                   {1}},
        StrokeCase{"ComingBackOntoTheReachedOneIsWrong",
                   {{S::Down, 0}, {S::Glide, 1}, {S::Gap, 1, 2}, {S::Glide, 1}},
                   1,
                   false,
                   true,
                   {1, 2}},
        StrokeCase{"GoingBackPastTheReachedOneIsWrong",
                   {{S::Down, 0}, {S::Glide, 1}, {S::Glide, 2}, {S::Jump, 0}},
                   2,
                   false,
                   true,
                   {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- wrong lines, lifts and resuming ---

using TrackStrokeEndTest = TrackSceneTest;

// Counts changes from visible to hidden, so a spell that lasts several frames counts once. The 66
// frames reach past the end of the blink, where the segment must be visible again and the action
// gone.
TEST_F(TrackStrokeEndTest, AWrongLineBlinksThreeTimesInOneSecondThenVanishes) {
    startGame();
    play({{S::Down, 0}, {S::Glide, 1}, {S::Glide, 2}, {S::Glide, 4}});
    ASSERT_TRUE(blinking(m_layer));
    ScrawlTexture* segment = m_layer->getSegmentTexture();
    int hiddenSpells = 0;
    bool wasVisible = true;
    for (int frame = 0; frame < 66; ++frame) {
        if (wasVisible && !segment->isVisible()) ++hiddenSpells;
        wasVisible = segment->isVisible();
        m_director.runFrames(1);
    }
    EXPECT_EQ(hiddenSpells, 3);
    EXPECT_TRUE(segment->isVisible());
    EXPECT_FALSE(blinking(m_layer));

    // Play resumes from footprint 2.
    play({{S::Down, 3}});
    // Footprint 3 was due before the mistake but is refused now; after the lift, footprint 2
    // accepts the finger and the index becomes 3.
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 2);
    play({{S::Up}, {S::Down, 2}});
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 3);
}

// The second blink starts while the segment is hidden. If it took that state as the one to
// restore, the segment would stay invisible and later strokes would not show.
TEST_F(TrackStrokeEndTest, ASecondWrongLineWhileTheFirstBlinksStillEndsVisible) {
    startGame();
    play({{S::Down, 0}, {S::Glide, 2}});
    m_director.runFrames(5);  // inside the first blink's first hidden spell
    ASSERT_FALSE(m_layer->getSegmentTexture()->isVisible());
    // Another finger draws the second line, since the first was given up with its wrong line.
    play({{S::Down, 0}, {S::Glide, 2}}, 1);
    // Long enough for a one-second blink begun just now to finish.
    m_director.runSeconds(1.2);
    EXPECT_TRUE(m_layer->getSegmentTexture()->isVisible());
}

struct LiftCase {
    const char* name;
    std::vector<Step> steps;
    // The last footprint reached, which is also where the next stroke must start.
    int index;
    friend void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.name; }
};

class TrackLiftTest : public TrackSceneTest, public ::testing::WithParamInterface<LiftCase> {};

// Checks the state after the lift, then what the next finger may do. With index 1, a finger on
// footprint 2 is refused, and another on footprint 1 is accepted and moves the index to 2. A
// separate finger makes each attempt, so neither depends on the touch before it.
TEST_P(TrackLiftTest, PlayResumesFromTheLastFootprintReached) {
    startGame();
    const LiftCase& c = GetParam();
    play(c.steps);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.index);
    EXPECT_FALSE(m_layer->isStrokeActive());
    EXPECT_FALSE(m_bFlag);
    // Only the footprint to start from takes the next finger.
    play({{S::Down, c.index + 1, 0}}, 1);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.index);
    play({{S::Down, c.index}}, 2);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), c.index + 1);
}

// LiftedOnTheStart shows the fall back plainly: the touch raises the index to 1, and the lift
// returns it to 0 because no further footprint was reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackLiftTest,
    ::testing::Values(
        LiftCase{"LiftedBetweenFootprints", {{S::Down, 0}, {S::Glide, 1}, {S::Gap, 1, 2}, {S::Up}}, 1},
        LiftCase{"LiftedOnTheStart", {{S::Down, 0}, {S::Up}}, 0},
        LiftCase{"LiftedOnTheFootprintJustReached", {{S::Down, 0}, {S::Glide, 1}, {S::Up}}, 1},
        LiftCase{"LiftedAfterAWrongLine", {{S::Down, 0}, {S::Glide, 2}, {S::Up}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The finger stops between the footprints and is then lifted on footprint 1 without a move onto
// it. If the lift did not check its own position, the index would fall back to 0; it stays at 1,
// footprint 1 flashes and play resumes there.
TEST_F(TrackStrokeEndTest, LiftingOnTheNextFootprintCountsAsReachingIt) {
    startGame();
    play({{S::Down, 0}, {S::Gap, 0, 1}});
    m_director.touchUp(centreOf(1));
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 1);
    EXPECT_EQ(flashing(m_layer), std::set<int>{1});
    play({{S::Down, 1}});
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 2);
}

// A cancelled touch must clean up as a lift does: index back to 1, stroke and flag off, and the
// hint check scheduled again. A new finger can then start from footprint 1.
TEST_F(TrackStrokeEndTest, ACancelledStrokeEndsLikeALiftBetweenFootprints) {
    startGame();
    play({{S::Down, 0}, {S::Glide, 1}, {S::Gap, 1, 2}});
    m_director.touchCancel(m_fingers[0]);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 1);
    EXPECT_FALSE(m_layer->isStrokeActive());
    EXPECT_FALSE(m_bFlag);
    EXPECT_TRUE(m_layer->isScheduled("_checkAndHint"));
    play({{S::Down, 1}}, 1);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 2);
}

// --- the hint rhythm ---

using TrackHintTest = TrackSceneTest;

// Twelve seconds cover two rounds of the five-second hint rhythm, so a hint given at index 0 would
// have had two chances to appear.
TEST_F(TrackHintTest, NothingFlashesBeforeTheFirstFootprintIsReached) {
    startGame();
    for (int second = 0; second < 12; ++second) {
        m_director.runSeconds(1.0);
        EXPECT_TRUE(flashing(m_layer).empty()) << "at " << second + 1 << " s";
    }
}

// Counted from the lift, nothing flashes at 4.9 s, footprint 3 does at 5.1 s, it has finished by
// 8.5 s and it flashes again at 10.1 s. The check at 4.9 s also shows that the flashes of the
// stroke itself are over, so they cannot pass for hints.
TEST_F(TrackHintTest, WaitingOnFootprintKFlashesKPlusOneEveryFiveSeconds) {
    startGame();
    play({{S::Down, 0}, {S::Glide, 1}, {S::Glide, 2}, {S::Gap, 2, 3}, {S::Up}});
    ASSERT_EQ(m_layer->getCurrentFootPrintIndex(), 2);
    m_director.runSeconds(4.9);
    EXPECT_TRUE(flashing(m_layer).empty());
    m_director.runSeconds(0.2);
    EXPECT_EQ(flashing(m_layer), std::set<int>{3});
    m_director.runSeconds(3.4);
    EXPECT_TRUE(flashing(m_layer).empty());
    m_director.runSeconds(1.6);
    EXPECT_EQ(flashing(m_layer), std::set<int>{3});
}

// The new stroke begins 2 s into the wait and takes the hint check off the schedule. Ten quiet
// seconds would hold two hints if it still ran. After the lift the wait starts afresh, so the hint
// for footprint 2 comes about 5 s later.
TEST_F(TrackHintTest, AStrokeStopsTheFlashingUntilItEnds) {
    startGame();
    play({{S::Down, 0}, {S::Glide, 1}, {S::Gap, 1, 2}, {S::Up}});
    m_director.runSeconds(2.0);
    play({{S::Down, 1}});
    EXPECT_FALSE(m_layer->isScheduled("_checkAndHint"));
    m_director.runSeconds(1.6);  // the flash of the start footprint
    for (int second = 0; second < 10; ++second) {
        m_director.runSeconds(1.0);
        EXPECT_TRUE(flashing(m_layer).empty()) << "at " << second + 1 << " s";
    }
    play({{S::Up}});
    m_director.runSeconds(5.1);
    EXPECT_EQ(flashing(m_layer), std::set<int>{2});
}

// --- two fingers ---

using TrackTwoFingerTest = TrackSceneTest;

// The index and m_bFlag belong to the game, not to a finger. The second finger is refused on
// footprint 0 because the first has already moved the index to 1. Once it starts on footprint 1,
// the flag raised by the first finger is still in force, so a nudge that is harmless in a stroke
// of one finger counts as coming back onto a reached footprint.
TEST_F(TrackTwoFingerTest, ASecondFingerSharesTheIndexAndTheFlag) {
    startGame();
    play({{S::Down, 0}}, 0);
    play({{S::Down, 0}}, 1);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 1) << "footprint 0 is no longer the one to start from";

    // The first finger draws away; then a second begins on the footprint due and takes the flag.
    play({{S::Gap, 0, 1}}, 0);
    EXPECT_TRUE(m_bFlag);
    play({{S::Down, 1}}, 1);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 2);
    play({{S::Nudge}}, 1);
    EXPECT_TRUE(blinking(m_layer));
    // The index was 2 while the stroke ran and falls back to footprint 1, the last one reached.
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), 1);
}

// --- the end ---

using TrackGameOverTest = TrackSceneTest;

// The touch takes the index to 1 and the five glides add one each, which ends at 6. No footprint
// has that tag, so none is due any more.
const std::vector<Step> kWholeTrail = {{S::Down, 0},  {S::Glide, 1}, {S::Glide, 2},
                                       {S::Glide, 3}, {S::Glide, 4}, {S::Glide, 5}};

// The finger that finished the trail and a second one both try footprints again; the index and the
// stroke state must stay as they were at the end.
TEST_F(TrackGameOverTest, AfterFootprint5NothingReactsAndTheNextSceneFollows) {
    startGame();
    play(kWholeTrail);
    EXPECT_TRUE(m_director.hasLogLine("m_iCurrentFootPrintIndex = 6"));
    EXPECT_FALSE(m_layer->isStrokeActive());
    // The delay is measured from this moment. The steps below use up time of their own, so
    // runUntil() gets points on the director's clock instead of lengths.
    const double over = m_director.seconds();
    const int index = m_layer->getCurrentFootPrintIndex();

    play({{S::Glide, 4}, {S::Up}, {S::Down, 5}, {S::Glide, 4}, {S::Up}});
    play({{S::Down, 0}, {S::Glide, 1}}, 1);
    EXPECT_EQ(m_layer->getCurrentFootPrintIndex(), index);
    EXPECT_FALSE(m_layer->isStrokeActive());

    // The scene is requested between 4.65 and 4.85 s after the end.
    m_director.runUntil(over + 4.65);
    EXPECT_FALSE(askedForShootScene());
    m_director.runUntil(over + 4.85);
    EXPECT_TRUE(askedForShootScene());
    // Beyond the 1024 units of the 4:3 screen, so the dog has run out past its right edge.
    EXPECT_EQ(m_layer->getDog()->getPosition(), engine::Vec2(1300, 650));
}

// The last footprint is reached by the lift alone, which must end the game as a move onto it does.
// The 5 s pass the delay of up to 4.85 s and still fall within the fade that askedForShootScene()
// looks for.
TEST_F(TrackGameOverTest, LiftingOnFootprint5WithoutAMoveOntoItEndsTheGameToo) {
    startGame();
    play({{S::Down, 0}, {S::Glide, 1}, {S::Glide, 2}, {S::Glide, 3}, {S::Glide, 4}, {S::Gap, 4, 5}});
    m_director.touchUp(centreOf(5));
    EXPECT_TRUE(m_director.hasLogLine("m_iCurrentFootPrintIndex = 6"));
    m_director.runSeconds(5.0);
    EXPECT_TRUE(askedForShootScene());
}

// m_bFlag outlives the layer, so a stroke cut off by a change of scene has to clear it; otherwise
// the next game would start with the flag set. The frame after replaceScene() lets the change take
// place.
TEST_F(TrackGameOverTest, LeavingTheStageMidStrokeLeavesNoFlagBehind) {
    startGame();
    play({{S::Down, 0}, {S::Gap, 0, 1}});
    ASSERT_TRUE(m_bFlag);
    m_director.director()->replaceScene(TrackLayer::scene());
    m_director.runFrames(1);
    EXPECT_FALSE(m_bFlag);
}

// --- missing pictures ---

class TrackMissingPictureTest : public TrackSceneTest, public ::testing::WithParamInterface<const char*> {};

// The picture is removed before the scene is built. The trail must still lead to the next scene,
// the name must appear in one log line even if the picture is wanted several times, and no
// assertion may be logged.
TEST_P(TrackMissingPictureTest, IsLoggedOnceAndTheGameCanStillBeFinished) {
    removePicture(GetParam());
    startGame();
    play(kWholeTrail);
    m_director.runSeconds(5.0);
    EXPECT_TRUE(askedForShootScene());
    EXPECT_EQ(m_director.countLogLines(GetParam()), 1u);
    EXPECT_EQ(m_director.countLogLines("Assert failed"), 0u);
}

// The parameter serves as both the file to remove and the text to count in the log.
INSTANTIATE_TEST_SUITE_P(Cases, TrackMissingPictureTest,
                         ::testing::Values("Content/footprints/footprints.png",
                                           "Content/footprints/hint_1.png", "UI/pen/solid_32.png",
                                           "Content/run/role.png", "Content/run/target.png"));

// --- the bar and the way in ---

using TrackWayInTest = TrackSceneTest;

// The clicks are passed straight to onButtonClicked(), because the next button is hidden here. The
// photo button goes first: once the fade had begun, the test could not tell which of the two asked
// for it.
TEST_F(TrackWayInTest, ThePhotoButtonOnlyLogsAndNextGoesOn) {
    startGame();
    ButtonsLayer* bar = m_layer->getButtonsLayer();
    ASSERT_NE(bar->getPhotoButton(), nullptr);
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    m_layer->onButtonClicked(bar->getPhotoButton());
    m_director.runFrames(1);
    EXPECT_TRUE(m_director.hasLogLine("share......"));
    EXPECT_FALSE(askedForShootScene());

    m_layer->onButtonClicked(bar->getNextButton());
    m_director.runFrames(1);
    EXPECT_TRUE(askedForShootScene());
}

// An empty scene runs first, so there is something to fade from. One frame after the request the
// fade itself is the running scene; 0.8 s later its 0.75 s have passed and the incoming scene has
// taken over, with the tracking layer as its single child.
TEST_F(TrackWayInTest, GameControllerFadesToTheTrackingScene) {
    m_director.director()->runWithScene(engine::Scene::create());
    m_director.runFrames(1);
    GameController::getInstance()->enterTrackScene();
    m_director.runFrames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    m_director.runSeconds(0.8);
    engine::Scene* scene = m_director.director()->getRunningScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TrackLayer*>(scene->getChildren().front()), nullptr);
}

}  // namespace
}  // namespace vftest
