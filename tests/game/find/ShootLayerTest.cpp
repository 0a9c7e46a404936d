/*
 * Plays the find-the-animal scene on a headless director and checks it against its timeline: the
 * trees rise, animals come out every three seconds from 2 s on, a 60 s countdown ends in a board,
 * and the fifth star leads to the climbing scene. Apart from the first test, which only creates
 * the layer, each test calls show() before using the helpers, because it sets the layer and start
 * time they read. Time moves only when the director runs frames, so moments are compared with a
 * few frames of slack. Parameterised suites repeat the play for kinds of tap, missing pictures and
 * screen shapes.
 */
#include "Tracking/ShootLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FindSceneTest.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Shell/NotifyNames.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "game/support/ScreenLayout.h"
#include "support/EnginePrinters.h"

namespace {

using vftest::FindSceneTest;

constexpr const char* kDisappearSound = "30_deerappear.mp3";
// The star pictures for a star not yet earned and for an earned one; the score decides how many of
// the five are full.
constexpr const char* kEmptyStar = "Content/FindDeer/grade_1.png";
constexpr const char* kFullStar = "Content/FindDeer/grade_2.png";
// A tap is two frames: down, then up.
constexpr float kTapSeconds = 2 * static_cast<float>(vftest::HeadlessDirector::kFrameSeconds);
// For times: a request made in one frame shows in the next, and timers add up frame steps.
constexpr double kSlack = 3 * vftest::HeadlessDirector::kFrameSeconds + 1e-6;

// Where each kind of animal starts, in the trees' coordinates, by index.
const engine::Vec2 kPeekRightPlaces[] = {{230, 411}, {340, 507}, {580, 538}};
// The spawn test searches exactly three entries in either table, and treats index 0 of the
// peek-right table as the one place that belongs to the front tree. Keep the order and the length
// when changing a place.
const engine::Vec2 kPeekLeftPlaces[] = {{200, 429}, {600, 500}, {940, 460}};

void postNotification(const char* name) {
    engine::NotificationCenter::getInstance()->postNotification(name);
}

// Names come in the stars' own order, so comparing with a vector of five equal names checks the
// number of stars as well as their pictures.
std::vector<std::string> starPictures(const ShootLayer* layer) {
    std::vector<std::string> pictures;
    for (const engine::Sprite* star : layer->getTimeLayer()->getStars())
        pictures.push_back(star->getPictureName());
    return pictures;
}

using ShootLayerTest = FindSceneTest;

TEST_F(ShootLayerTest, BuildsTheTreesOnTheBackgroundWithTheBarAndTheTimeLayer) {
    // The layer is created but never put on stage and no frame runs, so the checks see the state
    // before the trees begin to rise.
    ShootLayer* layer = ShootLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getClassName(), "ShootLayer");
    engine::Sprite* bg = layer->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPictureName(), "Content/FindDeer/findbg_1.jpg");

    struct Tree {
        engine::Sprite* sprite;
        const char* picture;
        int zOrder;
    };
    // Both trees have their corner on the background's corner, so a point means the same in either
    // tree until they move, and they move alike.
    for (const Tree& tree : {Tree{layer->getTree(), "Content/FindDeer/find_tree.png", 0},
                             Tree{layer->getFrontTree(), "Content/FindDeer/find_tree1.png", 10}}) {
        SCOPED_TRACE(tree.picture);
        ASSERT_NE(tree.sprite, nullptr);
        EXPECT_EQ(tree.sprite->getPictureName(), tree.picture);
        EXPECT_EQ(tree.sprite->getParent(), bg);
        EXPECT_EQ(tree.sprite->getLocalZOrder(), tree.zOrder);
        EXPECT_EQ(tree.sprite->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(tree.sprite->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(tree.sprite->getOpacity(), 0);
    }

    ButtonsLayer* bar = layer->getButtonsLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), layer);
    EXPECT_EQ(bar->getLocalZOrder(), 4);
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    EXPECT_TRUE(bar->getHomeButton()->isVisible());

    ShootTimeLayer* time = layer->getTimeLayer();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getParent(), layer);
    EXPECT_EQ(time->getLocalZOrder(), 0);
    EXPECT_EQ(time->getScore(), 0);
}

TEST_F(ShootLayerTest, TreesRiseThenAnAnimalComesOutEveryThreeSecondsUntilTimeRunsOut) {
    ASSERT_NE(show(), nullptr);
    // Halfway through the rise: 10 of 20 units and about 128 of 255 opacity, which fits a steady
    // rise over half a second.
    runTo(0.25);
    for (engine::Sprite* tree : {m_layer->getTree(), m_layer->getFrontTree()}) {
        EXPECT_NEAR(tree->getPositionY(), 10, 1);
        EXPECT_NEAR(tree->getOpacity(), 128, 8);
    }
    runTo(0.55);
    for (engine::Sprite* tree : {m_layer->getTree(), m_layer->getFrontTree()}) {
        EXPECT_EQ(tree->getPosition(), engine::Vec2(0, 20));
        EXPECT_EQ(tree->getOpacity(), 255);
    }
    // The last moment at which nothing may have happened yet; the bar must still be full, as the
    // countdown starts together with the first animal.
    runTo(kGameStart - kSlack);
    EXPECT_EQ(spawned(), 0u);
    EXPECT_FLOAT_EQ(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), 100);

    struct Seen {
        ShootTarget* target;
        double spawnedAt;
        engine::Vec2 start;
        // Timeline time of the first frame in which the animal had left its start; -1 while it has
        // not moved.
        double movedAt = -1;
    };
    std::vector<Seen> seen;
    std::set<std::pair<int, int>> places;
    double boardAt = -1;
    // Runs on for eight seconds after the board is due at 62 s, so an animal that still came out
    // after the board would be caught.
    while (timeline() < 70) {
        // Dead animals stay children of their tree, so the count only grows and a larger one means
        // a new animal.
        const size_t before = spawned();
        m_director.runFrames(1);
        if (spawned() > before) {
            ShootTarget* target = m_layer->getTargets().back();
            seen.push_back({target, timeline(), target->getPosition()});
            SCOPED_TRACE(::testing::Message() << "animal " << seen.size());
            EXPECT_LT(boardAt, 0) << "an animal after the board";
            // The first animal is due at 2 s, the second at 5 s and the twentieth at 2 + 3 * 19 =
            // 59 s. A twenty-first would fall on 62 s together with the board, which is why the
            // count below is only held to at least 20.
            EXPECT_NEAR(timeline(), kGameStart + 3.0 * static_cast<double>(seen.size() - 1), kSlack);
            EXPECT_EQ(target->getLocalZOrder(), ShootLayer::kTargetZOrder);
            EXPECT_EQ(target->getOpacity(), 0);
            EXPECT_EQ(target->getRoleStatus(), ShootTarget::kRoleStatusLive);
            const bool peeksRight = target->getType() == kTargetTypePeekRight;
            const engine::Vec2* table = peeksRight ? kPeekRightPlaces : kPeekLeftPlaces;
            // A position not in the table gives index 3, which the next check refuses.
            const auto index = std::find(table, table + 3, target->getPosition()) - table;
            ASSERT_LT(index, 3) << "at " << target->getPosition().x << ", " << target->getPosition().y;
            places.insert({target->getType(), static_cast<int>(index)});
            EXPECT_EQ(target->getParent(),
                      peeksRight && index == 0 ? m_layer->getFrontTree() : m_layer->getTree());
        }
        for (Seen& s : seen)
            if (s.movedAt < 0 && s.target->getPosition() != s.start) s.movedAt = timeline();
        // Noted after the spawn check of the same frame, so an animal arriving in the very frame
        // of the board is still accepted.
        if (boardAt < 0 && board()) boardAt = timeline();
    }

    EXPECT_NEAR(boardAt, kGameStart + 60, kSlack);
    EXPECT_FALSE(spawning());
    EXPECT_GE(seen.size(), 20u);
    EXPECT_EQ(places.size(), 6u) << "every place of both kinds";
    // The starting values lie at or beyond the ends of the allowed range, so the first animal
    // replaces them.
    double shortest = 1, longest = 0;
    for (const Seen& s : seen) {
        // An animal that sets off at once is first seen moved one frame after its spawn, so that
        // frame is taken off and its delay comes out as 0. One that never moved keeps -1 and gives
        // a large negative delay, which fails the first check.
        const double delay = s.movedAt - s.spawnedAt - kFrame;
        EXPECT_GE(delay, -1e-6);
        EXPECT_LT(delay, 0.5 + kFrame);
        shortest = std::min(shortest, delay);
        longest = std::max(longest, delay);
    }
    EXPECT_GT(longest - shortest, 0.2) << "start delays are drawn at random";
}

// What one tap does, by where it lands.
struct TapCase {
    // Used both for printing and as the suffix of the test's name, so it may hold only letters,
    // digits and underscores.
    const char* name;
    enum Aim { Find, Friend, Nothing } aim;
    // The score expected after the tap, starting from 0.
    int stars;
    // Seconds the tap takes off the countdown, besides the time the tap itself lasts.
    float penalty;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const TapCase& c) {
    return out << c.name;
}

class ShootLayerTapTest : public FindSceneTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ShootLayerTapTest, ScoresPenalisesOrDoesNothingAndClaimsTheTouch) {
    const TapCase& c = GetParam();
    ASSERT_NE(show(), nullptr);
    // The probe takes its turn after the scene and counts whatever reaches it, so a count of 0
    // after the tap means the scene let nothing through.
    vftest::TouchProbe* below = vftest::TouchProbe::create(ShootLayer::kTouchPriority + 1);
    m_layer->getParent()->addChild(below);
    // For the empty spot this is an animal to find as well; it must still be alive after the tap
    // beside it.
    ShootTarget* target = nextTargetOfKind(c.aim == TapCase::Friend, 40);
    ASSERT_NE(target, nullptr);
    const float before = remaining();
    const size_t sounds = m_env.audio().count("playEffect", kDisappearSound);

    m_director.tap(c.aim == TapCase::Nothing ? engine::Vec2(700, 150) : centreOf(target));

    const bool hit = c.aim != TapCase::Nothing;
    EXPECT_EQ(m_layer->getTimeLayer()->getScore(), c.stars);
    // With 50 s left, tapping a friend leaves 45 s less the two frames of the tap; the other aims
    // cost only those two frames.
    EXPECT_NEAR(remaining(), before - c.penalty - kTapSeconds, 0.02);
    EXPECT_EQ(target->getRoleStatus(), hit ? ShootTarget::kRoleStatusDead : ShootTarget::kRoleStatusLive);
    EXPECT_EQ(m_env.audio().count("playEffect", kDisappearSound), sounds + (hit ? 1 : 0));
    // The fixture starts with the hint not earned, and only finding an animal may change that; a
    // friend or an empty spot leaves it as it was.
    EXPECT_EQ(GameController::getInstance()->getShowedTapDeer(), c.aim == TapCase::Find);
    EXPECT_EQ(below->began(), 0) << "the scene claims and swallows every touch";
    EXPECT_EQ(board(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Aims, ShootLayerTapTest,
                         ::testing::Values(TapCase{"AnimalToFind", TapCase::Find, 1, 0.f},
                                           TapCase{"Friend", TapCase::Friend, 0, 5.f},
                                           TapCase{"EmptySpot", TapCase::Nothing, 0, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootLayerTest, AFriendTappedWithFiveSecondsOrLessLeftShowsTheBoardAtOnce) {
    ASSERT_NE(show(), nullptr);
    ShootTarget* early = nextTargetOfKind(true, 40);
    ASSERT_NE(early, nullptr);
    const float before = remaining();
    tapTarget(early);
    // With more than five seconds left a friend costs time but does not end the round.
    EXPECT_NEAR(remaining(), before - 5 - kTapSeconds, 0.02);
    EXPECT_EQ(board(), nullptr);

    // Time runs out 5 s earlier now; tap a friend with 4.5 s left.
    while (remaining() > 4.5f)
        m_director.runFrames(1);
    ASSERT_EQ(board(), nullptr);
    ASSERT_TRUE(spawning());
    // Spawned directly, since the timer's next animal could take up to three seconds and might be
    // of the other kind.
    ShootTarget* late = spawnOfKind(true);
    ASSERT_NE(late, nullptr);
    // Only the finger going down is sent, so the board has to be there before the finger lifts.
    // The penalty of 5 s is more than the 4.5 s left, which uses up the round.
    m_director.touchDown(centreOf(late));
    EXPECT_NE(board(), nullptr);
    EXPECT_EQ(board()->getLocalZOrder(), ShootLayer::kBoardZOrder);
    EXPECT_FALSE(spawning());
    EXPECT_EQ(m_director.countLogLines("m_pDelegate = "), 1u);
}

TEST_F(ShootLayerTest, OneTapHitsEveryLiveAnimalUnderTheFingerAndASixthFindEarnsNothing) {
    ASSERT_NE(show(), nullptr);
    findStars(4, 50);
    ASSERT_EQ(m_layer->getTimeLayer()->getScore(), 4);

    // Animals out at once until two to find share a spot.
    engine::Vec2 spot;
    std::vector<ShootTarget*> under;
    int findsUnder = 0;
    // Each round makes one more animal to find and gathers everything under its centre again,
    // friends included, as spawnOfKind leaves the unwanted ones standing. It stops once two finds
    // share the spot.
    for (int i = 0; i < 20 && findsUnder < 2; ++i) {
        ShootTarget* find = spawnOfKind(false);
        ASSERT_NE(find, nullptr);
        spot = centreOf(find);
        under.clear();
        for (ShootTarget* target : m_layer->getTargets())
            if (target->isOnShoot(spot)) under.push_back(target);
        findsUnder = static_cast<int>(
            std::count_if(under.begin(), under.end(), [](const ShootTarget* t) { return !t->isFriend(); }));
    }
    ASSERT_GE(findsUnder, 2);
    // Friends under the finger are hit by the same tap and cost 5 s each, so two finds and one
    // friend would take 5 s off.
    const auto friendsUnder = static_cast<float>(under.size()) - static_cast<float>(findsUnder);
    const float before = remaining();

    m_director.tap(spot);
    for (const ShootTarget* target : under)
        EXPECT_EQ(target->getRoleStatus(), ShootTarget::kRoleStatusDead);
    // The score was 4 and at least two finds were hit, yet it stops at 5.
    EXPECT_EQ(m_layer->getTimeLayer()->getScore(), 5);
    EXPECT_EQ(starPictures(m_layer), std::vector<std::string>(5, kFullStar));
    EXPECT_NEAR(remaining(), before - 5 * friendsUnder - kTapSeconds, 0.02);

    // A sixth find within the closing second.
    ShootTarget* sixth = spawnOfKind(false);
    ASSERT_NE(sixth, nullptr);
    tapTarget(sixth);
    EXPECT_EQ(sixth->getRoleStatus(), ShootTarget::kRoleStatusDead);
    // The extra find dies like any other, but neither adds a star nor starts a second change of
    // scene, as the count of entered scenes at the end confirms.
    EXPECT_EQ(m_layer->getTimeLayer()->getScore(), 5);
    EXPECT_FALSE(climbSceneAsked());
    m_director.runSeconds(1.0);
    EXPECT_TRUE(climbSceneAsked());
    // The scene is gone after the fade; only one climbing scene ever came.
    m_director.runSeconds(3.0);
    EXPECT_TRUE(climbSceneAsked());
    EXPECT_EQ(scenesEnteredSince(), 1u);
}

TEST_F(ShootLayerTest, TimeRunningOutInTheWinningSecondShowsTheBoardAndTheSceneStillChanges) {
    ASSERT_NE(show(), nullptr);
    findStars(4, 55);
    // Time runs out at 62 s. A win at about 61.5 s asks for the next scene at about 62.5 s, so the
    // board falls due within the waiting second.
    runTo(kGameStart + 60 - 0.5);
    ASSERT_EQ(board(), nullptr);
    ShootTarget* fifth = spawnOfKind(false);
    ASSERT_NE(fifth, nullptr);
    tapTarget(fifth);
    ASSERT_EQ(m_layer->getTimeLayer()->getScore(), 5);
    // The hit counts on the finger's way down, the first of the tap's two frames, so the win lies
    // one frame back.
    const double won = timeline() - kFrame;

    double boardAt = -1;
    double nextAt = -1;
    // Stops as soon as the climbing scene is asked for, or three seconds after the win, which
    // leaves nextAt at -1 and fails the check below.
    while (timeline() < won + 3 && nextAt < 0) {
        m_director.runFrames(1);
        if (boardAt < 0 && board()) boardAt = timeline();
        if (climbSceneAsked()) nextAt = timeline();
    }
    EXPECT_NEAR(boardAt, kGameStart + 60, kSlack);
    EXPECT_NEAR(nextAt - won, 1.0, kSlack);
    EXPECT_NE(board(), nullptr) << "the board stays until the scene goes";
}

TEST_F(ShootLayerTest, TheHandPointsAtAnimalsToFindUntilTheFirstFindAndNeverAgainAfterAReplay) {
    ASSERT_NE(show(), nullptr);
    // Nothing tapped yet: every animal to find gets a hand at its centre, no friend does.
    int finds = 0;
    int friends = 0;
    while (timeline() < 20) {
        ShootTarget* target = nextTarget(20);
        if (!target) break;
        SCOPED_TRACE(::testing::Message() << "at " << timeline() << " s");
        const std::vector<engine::Sprite*> shown = hands();
        if (target->isFriend()) {
            ++friends;
            EXPECT_TRUE(shown.empty());
            continue;
        }
        // Exactly one: the hand of an earlier animal has run its laps and gone before the next
        // animal comes, three seconds later.
        ASSERT_EQ(shown.size(), 1u);
        engine::Sprite* hand = shown.front();
        const engine::Vec2 start = hand->getPosition();
        // The hand is a child of the layer and the animal of a tree, so the animal's centre goes
        // through world coordinates to be compared.
        EXPECT_EQ(start, m_layer->convertToNodeSpace(centreOf(target)));
        EXPECT_EQ(hand->getPictureName(), "Content/FindDeer/hand_1.png");
        // Only the first find goes on to the close look; for later ones the place and the picture
        // are enough.
        if (finds++ > 0) continue;
        // The first one in detail: two frames at 0.1 s, three laps, following the animal out.
        const engine::Vec2 move =
            target->getType() == kTargetTypePeekRight ? engine::Vec2(121, 17) : engine::Vec2(-130, 40);
        m_director.runFrames(9);
        EXPECT_EQ(hand->getPictureName(), "Content/FindDeer/hand_2.png");
        m_director.runFrames(9);
        // After 18 frames the hand has gone 0.4 of the way: for an animal peeking right 121 * 0.4
        // = 48.4 across and 17 * 0.4 = 6.8 up, for one peeking left 52 back and 16 up.
        EXPECT_NEAR(hand->getPositionX(), start.x + move.x * 0.4f, 3);
        EXPECT_NEAR(hand->getPositionY(), start.y + move.y * 0.4f, 3);
        // Three laps of two pictures at 0.1 s last 0.6 s, and the 39 frames run by now reach past
        // that.
        m_director.runFrames(21);
        EXPECT_TRUE(hands().empty());
    }
    // Both kinds must have come out, or one half of the loop would have checked nothing.
    ASSERT_GT(finds, 0);
    ASSERT_GT(friends, 0);

    findStars(1, 50);
    ASSERT_TRUE(GameController::getInstance()->getShowedTapDeer());
    ASSERT_NE(nextTargetOfKind(false, 60), nullptr);
    EXPECT_TRUE(hands().empty());

    // The chain played again in the same process: a new scene, the hint already earned.
    ShootLayer* first = m_layer;
    GameController::getInstance()->enterShootScene();
    m_director.runFrames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    // The helpers read m_layer and m_start, so both are pointed at the new scene. Its time is
    // counted from the fade here, not from the end of it as in show().
    m_layer = dynamic_cast<ShootLayer*>(fade->getIncomingScene()->getChildren().front());
    ASSERT_NE(m_layer, nullptr);
    ASSERT_NE(m_layer, first);
    m_start = m_director.seconds();
    int laterFinds = 0;
    while (ShootTarget* target = nextTarget(20)) {
        laterFinds += target->isFriend() ? 0 : 1;
        EXPECT_TRUE(hands().empty());
    }
    // Without a find in the new scene the missing hand would prove nothing.
    EXPECT_GT(laterFinds, 0);
}

TEST_F(ShootLayerTest, PlayAgainClearsTheStarsRefillsTheBarAndTheFirstAnimalComesAfterThreeSeconds) {
    ASSERT_NE(show(), nullptr);
    findStars(2, 50);
    // The limit lies a second past the time the board is due, so a board that never comes ends in
    // a failed check and not in an endless loop.
    while (!board() && timeline() < kGameStart + 61)
        m_director.runFrames(1);
    ASSERT_NE(board(), nullptr);
    EXPECT_FALSE(spawning());
    EXPECT_FLOAT_EQ(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), 0);
    const size_t atTimeUp = spawned();
    // The board has dropped into place; nothing came out meanwhile.
    m_director.runSeconds(1.0);
    EXPECT_EQ(spawned(), atTimeUp);

    m_director.tap(centreOf(board()->getMenu()->getChildByTag(GameOverBoardDelegate::kItemPlayAgain)));
    // The menu item acts when the finger lifts, the last frame of the tap, and the new round is
    // counted from the start of that frame.
    const double restarted = timeline() - kFrame;
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(spawned(), atTimeUp) << "no animal at once";
    EXPECT_EQ(m_layer->getTimeLayer()->getScore(), 0);
    EXPECT_EQ(starPictures(m_layer), std::vector<std::string>(5, kEmptyStar));
    // Not exactly 100, because the new countdown may already have run for a frame.
    EXPECT_NEAR(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), 100, 0.1);
    EXPECT_FALSE(climbSceneAsked());

    // The new round has no two-second lead: its first animal takes the full spawning interval, by
    // which time 60 - 3 = 57 s are left.
    ASSERT_NE(nextTarget(timeline() + 4), nullptr);
    EXPECT_NEAR(timeline() - restarted, 3.0, kSlack);
    EXPECT_NEAR(remaining(), 57, 0.1);
    while (!board() && timeline() < restarted + 61)
        m_director.runFrames(1);
    EXPECT_NEAR(timeline() - restarted, 60, kSlack);
}

TEST_F(ShootLayerTest, OtherIndicesDoNothingAndGoOnLeavesForTheClimbingScene) {
    ASSERT_NE(show(), nullptr);
    while (!board() && timeline() < kGameStart + 61)
        m_director.runFrames(1);
    ASSERT_NE(board(), nullptr);
    m_director.runSeconds(1.0);
    // None of these is the index of play again or go on, so neither a new round nor a change of
    // scene may follow, and the bar stays empty.
    for (int index : {0, 99, 102}) {
        m_layer->didClickItem(index);
        m_director.runFrames(1);
        EXPECT_FALSE(spawning()) << index;
        EXPECT_FALSE(climbSceneAsked()) << index;
    }
    EXPECT_FLOAT_EQ(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), 0);

    m_director.tap(centreOf(board()->getMenu()->getChildByTag(GameOverBoardDelegate::kItemGoOn)));
    EXPECT_EQ(board(), nullptr);
    EXPECT_FALSE(spawning());
    // The scene asked for in one frame becomes the running one in the next.
    m_director.runFrames(1);
    EXPECT_TRUE(climbSceneAsked());
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    // Longer than the 0.75 s fade, so the climbing scene has entered by the time the entries are
    // counted.
    m_director.runSeconds(1.0);
    EXPECT_EQ(scenesEnteredSince(), 1u);
}

TEST_F(ShootLayerTest, PauseInTheIntroHoldsTheStartWhileTheTreesRiseOn) {
    ASSERT_NE(show(), nullptr);
    runTo(0.1);
    // The pause holds the timers but not the trees' actions, so the rise still ends on time.
    postNotification(kNotifyPauseGame);
    runTo(0.6);
    for (engine::Sprite* tree : {m_layer->getTree(), m_layer->getFrontTree()}) {
        EXPECT_EQ(tree->getPosition(), engine::Vec2(0, 20));
        EXPECT_EQ(tree->getOpacity(), 255);
    }
    // Twice as long as the normal start, so an animal would have come out had the pause not held
    // it.
    runTo(4.0);
    EXPECT_EQ(spawned(), 0u);
    postNotification(kNotifyResumeGame);
    ASSERT_NE(nextTarget(8), nullptr);
    // 0.1 s of the two-second wait had passed before the pause, so 1.9 s remain after resuming at
    // 4.0 s and the first animal comes at 5.9 s.
    EXPECT_NEAR(timeline(), 4.0 + kGameStart - 0.1, kSlack);
}

TEST_F(ShootLayerTest, PauseInPlayStopsTheCountdownAndTheSpawningWhileTheAnimalAndTheHandGoOn) {
    ASSERT_NE(show(), nullptr);
    ShootTarget* find = nextTargetOfKind(false, 40);
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(hands().size(), 1u);
    engine::Sprite* hand = hands().front();
    // Kept alive past its own removal so that its parent can be checked afterwards. Only EXPECT
    // checks stand before the release; an ASSERT among them could return early and leave the
    // reference behind.
    hand->retain();
    const engine::Vec2 targetStart = find->getPosition();
    const engine::Vec2 handStart = hand->getPosition();
    // Paused in the frame the animal came out, so the whole interval of 3 s is still to run when
    // play resumes.
    postNotification(kNotifyPauseGame);
    const float percent = m_layer->getTimeLayer()->getTimeBar()->getPercentage();
    const size_t count = spawned();

    m_director.runSeconds(0.3);
    EXPECT_NE(hand->getPosition(), handStart);
    m_director.runSeconds(0.7);
    EXPECT_EQ(hand->getParent(), nullptr) << "the hand's laps ran out";
    EXPECT_NE(find->getPosition(), targetStart);
    // Four seconds of pause in all, longer than the spawning interval, so a timer still running
    // would have brought another animal.
    m_director.runSeconds(3.0);
    EXPECT_EQ(spawned(), count);
    EXPECT_FLOAT_EQ(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), percent);
    EXPECT_EQ(find->getOpacity(), 0) << "the animal went back behind its tree";
    hand->release();

    postNotification(kNotifyResumeGame);
    const double resumed = timeline();
    ASSERT_NE(nextTarget(resumed + 4), nullptr);
    EXPECT_NEAR(timeline() - resumed, 3.0, kSlack);
    // The 3 s played since the resume are 5 percent of the 60 s countdown.
    EXPECT_NEAR(m_layer->getTimeLayer()->getTimeBar()->getPercentage(), percent - 5, 0.1);
}

// A picture the scene needs is missing: the loader names it and play goes on.
struct MissingCase {
    const char* name;
    // Paths below the resource root; the same text is later looked for in the log.
    std::vector<std::string> files;
    // Whether the round can still be won without the files; it decides which branch of the test is
    // played.
    bool animalsComeOut;
    // Animals are loaded one at a time, so only some of their pictures are asked for.
    bool everyFileAskedFor = true;
};

std::ostream& operator<<(std::ostream& out, const MissingCase& c) {
    return out << c.name;
}

class ShootLayerMissingPictureTest : public FindSceneTest,
                                     public ::testing::WithParamInterface<MissingCase> {};

TEST_P(ShootLayerMissingPictureTest, IsLoggedAndPlayGoesOn) {
    const MissingCase& c = GetParam();
    // The pictures must go before show(), which builds the scene and loads them.
    removePictures(c.files);
    ASSERT_NE(show(), nullptr);
    if (c.animalsComeOut) {
        ShootTarget* find = nextTargetOfKind(false, 40);
        ASSERT_NE(find, nullptr);
        tapTarget(find);
        EXPECT_EQ(m_layer->getTimeLayer()->getScore(), 1);
    } else {
        runTo(10);
        EXPECT_EQ(spawned(), 0u);
        // At 10 s the countdown has run for 8 s, so 52 s are left: it goes on although no animal
        // came out.
        EXPECT_NEAR(remaining(), 52, 0.1);
    }
    // Counts the removed files whose name turns up in the log at least once, however often each
    // was asked for.
    const auto named = std::count_if(c.files.begin(), c.files.end(),
                                     [this](const std::string& file) { return m_director.hasLogLine(file); });
    if (c.everyFileAskedFor)
        EXPECT_EQ(static_cast<size_t>(named), c.files.size());
    else
        EXPECT_GT(named, 0);
}

// The last case removes all six animal pictures, so whichever one a spawn picks is missing and
// nothing comes out.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ShootLayerMissingPictureTest,
    ::testing::Values(
        MissingCase{"Background", {"Content/FindDeer/findbg_1.jpg"}, true},
        MissingCase{"Trees", {"Content/FindDeer/find_tree.png", "Content/FindDeer/find_tree1.png"}, true},
        MissingCase{"Hand", {"Content/FindDeer/hand_1.png"}, true},
        MissingCase{"Animals",
                    {"Content/FindDeer/animal_0_l.png", "Content/FindDeer/animal_0_r.png",
                     "Content/FindDeer/animal_1_l.png", "Content/FindDeer/animal_1_r.png",
                     "Content/FindDeer/animal_2_l.png", "Content/FindDeer/animal_2_r.png"},
                    false,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// On every screen shape each animal lies fully on screen for the whole of its peek, wherever it hides.
struct PeekShapeCase {
    const char* name;
    // Size of the screen the scene is laid out for, set before the scene is built.
    engine::Size frame;
    float drop;  // how far the trees come down
};

// gtest finds this function by the argument's type and prints the name instead of the raw bytes.
void PrintTo(const PeekShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShootPeekShapeTest : public FindSceneTest, public ::testing::WithParamInterface<PeekShapeCase> {
protected:
    // The base TearDown leaves the screen alone, so the 4:3 layout is put back here for the tests
    // that follow.
    void TearDown() override {
        vftest::layOutScreen(engine::Size(1024, 768));
        FindSceneTest::TearDown();
    }
};

TEST_P(ShootPeekShapeTest, EveryPeekingAnimalLiesOnScreen) {
    vftest::layOutScreen(GetParam().frame);
    ASSERT_NE(show(), nullptr);
    runTo(2.1);
    // Risen by 20 by now.
    EXPECT_NEAR(m_layer->getTree()->getPositionY(), GetParam().drop + 20.f, 0.01f);
    EXPECT_NEAR(m_layer->getFrontTree()->getPositionY(), GetParam().drop + 20.f, 0.01f);
    // Enough draws to come out at each of the six places.
    for (int i = 0; i < 40; ++i)
        m_layer->randomCreateTarget();
    // The height alone tells the three places of a kind apart: 411, 507 and 538 for peek-right,
    // 429, 500 and 460 for peek-left.
    std::set<std::pair<int, int>> places;
    for (const ShootTarget* target : m_layer->getTargets())
        places.insert({target->getType(), static_cast<int>(target->getPositionY())});
    ASSERT_EQ(places.size(), 6u);

    engine::Director* director = m_director.director();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    // Sideways an animal at the left edge may pass it by its picture's transparent margin (a tenth of its
    // width) on every shape, as the places put it on 4:3; upwards nothing may leave the screen.
    constexpr float kSlackY = 1.f;
    std::set<const ShootTarget*> seenOut;
    for (int frame = 0; frame < 100; ++frame) {
        m_director.runFrames(1);
        for (const ShootTarget* target : m_layer->getTargets()) {
            // An animal at opacity 0 cannot be seen, so where it stands then does not matter.
            if (target->getOpacity() == 0) continue;
            const engine::Size& size = target->getContentSize();
            // The picture's corners go through every parent's transform, so the tree's drop and
            // rise and the screen's scale are all in the result.
            const engine::Rect r = target->getNodeToWorldTransform().applyToRect(
                engine::Rect(0.f, 0.f, size.width, size.height));
            // Taken from the width in world units, so it scales with the screen: an animal 200
            // wide may reach 20 past the side.
            const float slackX = r.size.width * 0.1f;
            ASSERT_TRUE(
                r.getMinX() >= visible.getMinX() - slackX && r.getMaxX() <= visible.getMaxX() + slackX &&
                r.getMinY() >= visible.getMinY() - kSlackY && r.getMaxY() <= visible.getMaxY() + kSlackY)
                << testing::PrintToString(r) << " at frame " << frame << " is off "
                << testing::PrintToString(visible);
            // Each animal must be fully opaque in at least one of the 100 frames. Otherwise one
            // that stayed invisible would have skipped the position check unnoticed.
            if (target->getOpacity() == 255) seenOut.insert(target);
        }
    }
    EXPECT_EQ(seenOut.size(), m_layer->getTargets().size()) << "every animal came fully out";
}

// In these cases the trees come down only on the screens wider than 16:9, and further the wider
// the screen is.
INSTANTIATE_TEST_SUITE_P(Shapes, ShootPeekShapeTest,
                         ::testing::Values(PeekShapeCase{"FourByThree", {1024, 768}, 0.f},
                                           PeekShapeCase{"SixteenByTen", {1280, 800}, 0.f},
                                           PeekShapeCase{"SixteenByNine", {1920, 1080}, 0.f},
                                           PeekShapeCase{"TwentyByNine", {2400, 1080}, -50.6f},
                                           PeekShapeCase{"TwentyOneByNine", {2560, 1080}, -65.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
