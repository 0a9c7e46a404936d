/*
 * Plays the race scene frame by frame and checks it from set-up to the last catch, with the first
 * tap, bumps, food, death and revival in between. A test starts either with startScene, when the
 * intro still has to run, or with startActiveRace, when the dog can already be hurt. It then moves
 * sprites to where a meeting must happen, runs frames on the director, and reads the outcome from
 * the sprites, the saved keys and the counts of sounds and posted notices. Positions on a road are
 * local to that road, so comparing them with the dog or the thief means adding the road's own x.
 */
#include "Chase/RaceLayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Chase/ResumeLayer.h"
#include "RaceTestSupport.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/PersistKeys.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "support/EnginePrinters.h"
#include "support/KeepAlive.h"

namespace {

using vftest::RaceSceneTest;

// Height of the thief after the intro, and of the dog once the last catch has seated it. During
// the race the dog stands 20 higher, at kRaisedY, which is also where a jump lands and a revival
// puts it.
constexpr float kRunY = 340.f;
constexpr float kRaisedY = 360.f;
constexpr const char* kGoldStar = "Content/shot/grade_2.png";

engine::KeyValueStore* store() {
    return engine::KeyValueStore::getInstance();
}

bool jumping(const engine::Node* runner) {
    // The jump is recognised by its action tag, so this turns false as soon as the action has
    // ended, whatever height the dog is at.
    return runner->getActionByTag(DogSprite::kJumpActionTag) != nullptr;
}

// How far road A moved since it stood at `previousX`, counting a jump ahead over road B.
float roadStep(const engine::Sprite* roadA, float previousX) {
    // Roads move left, so a plain step is positive. A negative one means the road was put two
    // widths ahead. With a width of 1000 and a step of 5, going from -998 to 997 gives -1995, and
    // adding 2000 gives 5 again.
    const float moved = previousX - roadA->getPositionX();
    return moved < 0.f ? moved + 2.f * roadA->getContentSize().width : moved;
}

// --- set-up ---

TEST_F(RaceSceneTest, SetUpAndEntryWriteTheRaceKeysToDisk) {
    // All three values differ from what the race is expected to write (5, 0 and 0), so a key it
    // left alone would show. The flush puts them on disk, where the later reload finds them.
    store()->setIntegerForKey(kKeyDogLifeCount, 1);
    store()->setIntegerForKey(kKeyDogWaitTotalCount, 3);
    store()->setFloatForKey(kKeyDogWaitTime, 20.f);
    store()->flush();

    RaceLayer* race = RaceLayer::create();
    ASSERT_NE(race, nullptr);
    EXPECT_STREQ(race->getClassName(), "RaceLayer");
    // Reads the file again, so the checks below see what was really saved and not just values held
    // in memory.
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount), 5);
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogWaitTotalCount), 0);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyDogWaitTime), 20.f) << "written on entering, not before";

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(race);
    m_director.director()->runWithScene(scene);
    // The wait time is cleared on entering the stage, so the scene has to run for a frame before
    // the key is read again.
    m_director.runFrames(1);
    store()->reload();
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyDogWaitTime), 0.f);
}

TEST_F(RaceSceneTest, IntroBringsTheThiefAndFourDecoysAndWakesTheDog) {
    startScene();
    EXPECT_TRUE(dog()->getIsDead());
    EXPECT_EQ(m_race->getButtonsLayer()->getLocalZOrder(), RaceLayer::kButtonsZOrder);
    EXPECT_FALSE(m_race->getButtonsLayer()->getNextButton()->isVisible());
    // Counts the thief itself together with its siblings of the same class: one thief and four
    // decoys make 5, and 1 is left when the decoys are gone.
    const auto thieves = [this] {
        int count = 0;
        for (const engine::Node* child : thief()->getParent()->getChildren())
            count += dynamic_cast<const ThiefSprite*>(child) != nullptr;
        return count;
    };
    EXPECT_EQ(thieves(), 5);

    // runUntil takes a point on the director's clock, not a duration. The looks at 1.8 s and 2.2 s
    // enclose the moment the dog wakes, so a change to the intro's length has to keep that moment
    // between them.
    m_director.runUntil(1.8);
    EXPECT_TRUE(dog()->getIsDead()) << "still inactive while the thief runs in";
    m_director.runUntil(2.2);
    EXPECT_FALSE(dog()->getIsDead());
    EXPECT_EQ(thief()->getPosition(), engine::Vec2(650.f, kRunY));
    EXPECT_FLOAT_EQ(m_race->getEnergyBar()->getPercentage(), 100.f);
    EXPECT_EQ(dog()->getEnergyProgress(), m_race->getEnergyBar());
    EXPECT_EQ(thieves(), 1) << "the decoys have run off and removed themselves";
    EXPECT_FALSE(m_race->isStarted());
    EXPECT_EQ(roadA()->getPositionX(), 0.f) << "the road waits for the first tap";
}

struct MissingPictureCase {
    const char* name;
    const char* picture;
};

// Lets GoogleTest print the case by name in its messages; without it a struct appears as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const MissingPictureCase& c) {
    return out << c.name;
}

class RaceMissingPictureTest : public RaceSceneTest,
                               public ::testing::WithParamInterface<MissingPictureCase> {};

TEST_P(RaceMissingPictureTest, GivesNoRaceAndNamesThePicture) {
    removePicture(GetParam().picture);
    EXPECT_EQ(RaceLayer::create(), nullptr);
    EXPECT_TRUE(m_director.hasLogLine(GetParam().picture));
}

// The function at the end supplies the last part of each test's name, as in "/Background".
// GoogleTest accepts only letters, digits and underscores there, and the names must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Essential, RaceMissingPictureTest,
                         ::testing::Values(MissingPictureCase{"Background", "Content/run/bg.jpg"},
                                           MissingPictureCase{"Dog", "Content/run/role.png"},
                                           MissingPictureCase{"Thief", "Content/run/target.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceSceneTest, MissingObstacleAndFoodPicturesLeaveAnEmptyRoadThatScrollsOn) {
    for (int i = 1; i <= 5; ++i)
        removePicture("Content/run/obstacle_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 4; ++i)
        removePicture("Content/run/food_" + std::to_string(i) + ".png");
    startActiveRace();
    m_director.runSeconds(4.0);  // both copies have jumped ahead at least once
    EXPECT_TRUE(m_director.hasLogLine("Content/run/obstacle_"));
    EXPECT_TRUE(m_director.hasLogLine("Content/run/food_"));
    // Failed obstacles and food must not get into the lists as null entries, because other code
    // walks these lists and uses each sprite directly.
    EXPECT_TRUE(road().getObstaclesA().empty());
    EXPECT_TRUE(road().getObstaclesB().empty());
    EXPECT_TRUE(road().getFoods().empty());
    const float x = roadA()->getPositionX();
    m_director.runFrames(1);
    EXPECT_FLOAT_EQ(roadStep(roadA(), x), kSpeed);
}

// --- the first tap ---

struct FirstTapCase {
    const char* name;
    // Seconds on the director's clock, not counted from the start of the race.
    double tapAt;
    // Whether the tap also makes the dog jump; the road starts in either case.
    bool jumps;
};

std::ostream& operator<<(std::ostream& out, const FirstTapCase& c) {
    return out << c.name;
}

class RaceFirstTapTest : public RaceSceneTest, public ::testing::WithParamInterface<FirstTapCase> {};

TEST_P(RaceFirstTapTest, StartsTheRoadAndJumpsOnlyOnceTheDogIsActive) {
    startScene();
    m_director.runUntil(GetParam().tapAt);
    // The hint has to be there before the tap, or finding none afterwards would prove nothing.
    ASSERT_NE(m_race->getTapHint(), nullptr);
    tap();
    EXPECT_TRUE(m_race->isStarted());
    EXPECT_EQ(m_race->getTapHint(), nullptr);

    for (int frame = 0; frame < 10; ++frame) {
        const float x = roadA()->getPositionX();
        m_director.runFrames(1);
        ASSERT_FLOAT_EQ(roadStep(roadA(), x), kSpeed) << "frame " << frame;
    }
    // Ten frames after the tap the dog is still in the air if it jumped at all. Both the action
    // and the height, above 360 + 50 = 410, must agree with the case, so a dog that should stay
    // down is checked as strictly as one that should jump.
    EXPECT_EQ(jumping(dog()), GetParam().jumps);
    EXPECT_EQ(dog()->getPositionY() > kRaisedY + 50.f, GetParam().jumps) << dog()->getPositionY();

    m_director.runSeconds(1.0);
    EXPECT_FALSE(jumping(dog()));
    EXPECT_FLOAT_EQ(dog()->getPositionY(), kRaisedY) << "raised by 20 when the race starts";
}

// The two times lie on either side of the dog's waking, which the intro test places between 1.8 s
// and 2.2 s.
INSTANTIATE_TEST_SUITE_P(Timing, RaceFirstTapTest,
                         ::testing::Values(FirstTapCase{"BeforeTheThiefArrives", 0.5, false},
                                           FirstTapCase{"AfterTheThiefArrived", 2.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- obstacles ---

TEST_F(RaceSceneTest, ObstaclesDoNotHurtBeforeTheThiefArrives) {
    startScene();
    m_director.runUntil(0.3);
    tap();
    engine::Sprite* obstacle = restockRoadB();
    ASSERT_NE(obstacle, nullptr);
    placeAtDog(obstacle, obstacle->getContentSize().width);
    int touching = 0;
    for (int frame = 0; frame < 20; ++frame) {
        m_director.runFrames(1);
        touching += road().itemRect(obstacle).intersectsRect(dog()->getBumpRect());
    }
    // The test is only about the time before the dog wakes. If the frames above ran past 1.9 s, a
    // bump could rightly cost health and the checks below would mean something else.
    ASSERT_LT(m_director.seconds(), 1.9);
    // Proves that the obstacle really overlapped the dog; full health would be no evidence if the
    // two had never met.
    EXPECT_GE(touching, 2);
    EXPECT_EQ(dog()->getHealth(), DogSprite::kMaxHealth);
    EXPECT_EQ(effects(kCrashSound), 0u);
    EXPECT_EQ(posts(kNotifyShakeScreen), 0u);
}

TEST_F(RaceSceneTest, ObstacleTouchingOnSeveralFramesCostsOnePointAndShakesOnce) {
    startActiveRace();
    engine::Sprite* obstacle = restockRoadB();
    ASSERT_NE(obstacle, nullptr);
    placeAtDog(obstacle, obstacle->getContentSize().width);
    int touching = 0;
    bool shaken = false;
    for (int frame = 0; frame < 25; ++frame) {
        m_director.runFrames(1);
        touching += road().itemRect(obstacle).intersectsRect(dog()->getBumpRect());
        // Remembers a displacement from any frame. The layer is back at its origin by the end, so
        // looking only then would miss the shake.
        shaken = shaken || m_race->getPosition() != engine::Vec2();
    }
    // Several overlapping frames are needed here: with a single one, an obstacle that hurt on
    // every frame would pass as well.
    EXPECT_GE(touching, 3);
    EXPECT_EQ(dog()->getHealth(), DogSprite::kMaxHealth - 1);
    EXPECT_EQ(dog()->getPercent(), 50);
    EXPECT_EQ(effects(kCrashSound), 1u);
    EXPECT_EQ(posts(kNotifyShakeScreen), 1u);
    EXPECT_EQ(posts(kNotifyDogDead), 0u);
    EXPECT_TRUE(shaken);
    EXPECT_EQ(m_race->getPosition(), engine::Vec2()) << "the shake ends where it began";
}

// Whether one copy of the background picture, straight under the layer, covers all of `screen`.
bool backgroundCovers(const engine::Node* layer, const engine::Rect& screen) {
    for (const engine::Node* child : layer->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        if (!sprite || sprite->getPictureName() != "Content/run/bg.jpg" || !sprite->isVisible()) continue;
        const engine::Size& size = sprite->getContentSize();
        // The full picture is carried into world space, so the layer's shake and any scale count.
        // A picture exactly as wide as the screen would fail after a move of 8 to the right, since
        // its left edge would stand at 8, not 0.
        const engine::Rect world =
            sprite->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
        // A single copy has to reach past all four edges; two copies covering half the screen each
        // do not count.
        if (world.getMinX() <= screen.getMinX() && world.getMinY() <= screen.getMinY() &&
            world.getMaxX() >= screen.getMaxX() && world.getMaxY() >= screen.getMaxY())
            return true;
    }
    return false;
}

TEST_F(RaceSceneTest, TheBumpShakeNeverUncoversAnEdgeOfTheScreen) {
    startActiveRace();
    engine::Sprite* obstacle = restockRoadB();
    ASSERT_NE(obstacle, nullptr);
    placeAtDog(obstacle, obstacle->getContentSize().width);
    const engine::Rect screen(engine::Vec2(), engine::Size(1024.f, 768.f));
    int shakenFrames = 0;
    for (int frame = 0; frame < 40; ++frame) {
        m_director.runFrames(1);
        // Frames at rest are left out, so only moved ones are checked. The count after the loop
        // makes sure there were some.
        if (m_race->getPosition() == engine::Vec2()) continue;
        ++shakenFrames;
        EXPECT_TRUE(backgroundCovers(m_race, screen))
            << "frame " << frame << ", the layer moved by " << testing::PrintToString(m_race->getPosition());
    }
    EXPECT_GT(shakenFrames, 0);
}

struct NarrowCase {
    int type;
    // Horizontal scale the obstacle is drawn with on road B. At 0.7, one of 100 wide is drawn 70
    // wide but still collides over 100.
    float scaleX;
};

std::ostream& operator<<(std::ostream& out, const NarrowCase& c) {
    return out << "type " << c.type;
}

class RaceNarrowObstacleTest : public RaceSceneTest, public ::testing::WithParamInterface<NarrowCase> {};

TEST_P(RaceNarrowObstacleTest, IsDrawnNarrowerOnRoadBButCollidesAtFullSize) {
    startActiveRace();
    engine::Sprite* obstacle = restockRoadBWith(GetParam().type);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_FLOAT_EQ(obstacle->getScaleX(), GetParam().scaleX);
    EXPECT_FLOAT_EQ(road().itemRect(obstacle).size.width, obstacle->getContentSize().width);

    placeAtDog(obstacle, 5.f);
    m_director.runFrames(1);
    // The bounding box is in road B's space, so the road's x is added before comparing it with the
    // dog. The drawn part has to end left of the dog while the health still drops by one, which
    // only the full-size rectangle explains.
    const float drawnRight = obstacle->getBoundingBox().getMaxX() + roadB()->getPositionX();
    EXPECT_LT(drawnRight, dog()->getBumpRect().getMinX()) << "only the undrawn part reaches the dog";
    EXPECT_EQ(dog()->getHealth(), DogSprite::kMaxHealth - 1);
}

INSTANTIATE_TEST_SUITE_P(RoadB, RaceNarrowObstacleTest,
                         ::testing::Values(NarrowCase{2, 0.7f}, NarrowCase{5, 0.8f}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(RaceSceneTest, ThiefHopsOverAnObstacleByItself) {
    startActiveRace();
    engine::Sprite* obstacle = restockRoadB();
    ASSERT_NE(obstacle, nullptr);
    // Read from the action tag, so it tells a hop in progress apart from a thief that merely
    // stands at some height.
    const auto hopping = [this] { return thief()->getActionByTag(ThiefSprite::kJumpActionTag) != nullptr; };
    obstacle->setPositionX(2000.f);  // past the thief, so any hop of the restock frame ends
    m_director.runSeconds(0.6);
    EXPECT_FALSE(hopping());
    // Allows for the scroll of the coming frame. With the thief's left edge at 600 and a step of
    // 5, the obstacle is put at 625 in the scene and stands at 620 when the frame is done, 20
    // inside the thief's rectangle. Subtracting the road's x turns this into a place on road B.
    obstacle->setPositionX(thief()->getBumpRect().getMinX() + 20.f + kSpeed - roadB()->getPositionX());
    m_director.runFrames(1);
    EXPECT_TRUE(hopping());
    EXPECT_EQ(effects(kCrashSound), 0u);
}

// --- food ---

TEST_F(RaceSceneTest, OnlyRoadABringsFoodInRowsOfFive) {
    startActiveRace();
    int rows = 0;
    int obstaclesOnB = 0;
    vftest::KeepAlive rowStarts;  // a passed row's food may be freed and its address reused by a new row
    for (int frame = 0; frame < 60 * 8; ++frame) {
        m_director.runFrames(1);
        quietRoad();
        // Equal counts leave no room for any other child, so food on road B would show up here
        // even if it were missing from the food list.
        ASSERT_EQ(roadB()->getChildrenCount(), road().getObstaclesB().size())
            << "road B carries obstacles only";
        for (engine::Sprite* obstacle : road().getObstaclesA())
            ASSERT_FLOAT_EQ(obstacle->getScaleX(), 1.f);
        // Keeps the highest number seen. The final check for exactly 1 then says both that road B
        // did get an obstacle and that it never held two.
        obstaclesOnB = std::max(obstaclesOnB, static_cast<int>(road().getObstaclesB().size()));
        const std::vector<engine::Sprite*>& foods = road().getFoods();
        // Goes on only when the first item is one not held before, so a row is checked once, in
        // the frame it first shows up, and not again while it scrolls by.
        if (foods.empty() || !rowStarts.hold(foods.front())) continue;
        ++rows;
        ASSERT_EQ(foods.size(), 5u);
        for (size_t i = 0; i < foods.size(); ++i) {
            EXPECT_EQ(foods[i]->getParent(), roadA());
            EXPECT_EQ(foods[i]->getPictureName(), foods[0]->getPictureName());
            EXPECT_FLOAT_EQ(foods[i]->getPositionY(), 460.f);
            // Items stand 60 apart in road A's space: with the first at 300, the others are at
            // 360, 420, 480 and 540.
            EXPECT_FLOAT_EQ(foods[i]->getPositionX(),
                            foods[0]->getPositionX() + 60.f * static_cast<float>(i));
        }
        EXPECT_EQ(roadA()->getChildrenCount(), 5u + road().getObstaclesA().size());
    }
    EXPECT_GE(rows, 3);
    EXPECT_EQ(obstaclesOnB, 1);
}

TEST_F(RaceSceneTest, ARowIsEatenOneItemAFrameAndAFullStreakPushesTheDogOn) {
    startActiveRace();
    const float startX = dog()->getPositionX();
    for (int frame = 0; frame < 60 * 3 && road().getFoods().empty(); ++frame)
        m_director.runFrames(1);
    // A reference to the live list, not a copy. The loop below relies on the same five items
    // staying in it after they are eaten.
    const std::vector<engine::Sprite*>& foods = road().getFoods();
    ASSERT_EQ(foods.size(), 5u);
    // The second item on top of the first: the dog meets both in the same frame.
    foods[1]->setPositionX(foods[0]->getPositionX());

    int eaten = 0;
    std::vector<int> eatenAt;
    for (int frame = 0; frame < 60 * 4 && eaten < 5; ++frame) {
        m_director.runFrames(1);
        quietRoad();
        int now = 0;
        // An eaten item stays in the list and only turns fully transparent, so opacity 0 is what
        // marks it.
        for (const engine::Sprite* food : foods)
            now += food->getOpacity() == 0;
        // Compares this frame's total with the last one's. Two items vanishing together, as the
        // stacked pair would without the limit, give 2 and fail.
        ASSERT_LE(now - eaten, 1) << "at most one item a frame";
        if (now > eaten) eatenAt.push_back(frame);
        eaten = now;
    }
    // Has to hold before eatenAt is indexed. With at most one item a frame, five eaten items mean
    // five entries.
    ASSERT_EQ(eaten, 5);
    EXPECT_EQ(eatenAt[1], eatenAt[0] + 1) << "the stacked item waits for the next frame";
    EXPECT_EQ(effects(kFoodSound), 5u);
    // Gives the push time to finish, so that the position below is the final one.
    m_director.runSeconds(0.3);
    EXPECT_FLOAT_EQ(dog()->getPositionX(), startX + 100.f) << "a full row at full health is a streak";
}

// --- catches ---

TEST_F(RaceSceneTest, FifthCatchPostsNextOnceStopsTheRoadAndSeatsTheDog) {
    startActiveRace();
    int left = RaceLayer::kThiefCount;
    for (int frame = 0; frame < 60 * 20 && left > 0; ++frame) {
        quietRoad();
        // Keeps a living thief just ahead of the dog so that every chase ends in a catch. A dead
        // one is left alone, to finish its exit and let the next come in.
        if (!thief()->getIsDead()) thief()->setPositionX(dog()->getPositionX() + 100.f);
        m_director.runFrames(1);
        // The checks below run only in a frame where the number left has changed, which is once
        // for each catch.
        if (m_race->getThievesLeft() == left) continue;
        left = m_race->getThievesLeft();
        EXPECT_EQ(m_race->getScoreLabel()->getString(), std::to_string(RaceLayer::kThiefCount - left));
        // The notice belongs to the last catch alone: the count stays 0 while thieves are left and
        // is 1 when none is.
        EXPECT_EQ(posts(kNotifyShowNextNotice), left == 0 ? 1u : 0u);
    }
    ASSERT_EQ(left, 0);
    EXPECT_FLOAT_EQ(dog()->getPositionY(), kRunY);
    EXPECT_TRUE(dog()->getIsDead());
    EXPECT_TRUE(dog()->isVisible());
    EXPECT_EQ(dog()->getPictureName(), "Content/run/role.png");

    const float x = roadA()->getPositionX();
    m_director.runSeconds(0.5);
    EXPECT_EQ(roadA()->getPositionX(), x) << "the road has stopped";
    // The race is over, so this tap must neither make the dog jump nor, as the count below
    // confirms, post the notice again.
    tap();
    EXPECT_FALSE(jumping(dog()));
    m_director.runSeconds(0.5);
    EXPECT_FLOAT_EQ(dog()->getPositionY(), kRunY);
    EXPECT_EQ(posts(kNotifyShowNextNotice), 1u);
    EXPECT_TRUE(m_race->getButtonsLayer()->getNextButton()->isVisible());
    EXPECT_EQ(m_race->getScoreCount(), RaceLayer::kThiefCount);
    for (const engine::Sprite* star : m_race->getStars())
        EXPECT_EQ(star->getPictureName(), kGoldStar);
    EXPECT_EQ(effects(kStarSound), static_cast<size_t>(RaceLayer::kThiefCount));

    m_director.tap(m_race->getButtonsLayer()->getNextButton()->getPosition());
    m_race = nullptr;  // it leaves with its scene
    // Leaves time for the change of scene, so that the running scene is the new one itself and its
    // first child can be checked.
    m_director.runSeconds(1.0);
    EXPECT_STREQ(m_director.director()->getRunningScene()->getChildren().front()->getClassName(),
                 "DressUpLayer");
}

// --- death and revival ---

TEST_F(RaceSceneTest, DeathWithLivesLeftKeepsTheRoadGoingAndRevivesTheDogInPlace) {
    startActiveRace();
    float formerX = 0.f;
    // Notes the dog's x at the moment of death, for comparison with the place it is revived in.
    // The function holds formerX by reference, so it is taken off again, under the same key, once
    // the deaths are done.
    engine::NotificationCenter::getInstance()->addObserver(
        &formerX, kNotifyDogDead, [this, &formerX](engine::Ref*) { formerX = dog()->getPositionX(); });
    // A bump costs one point, so kMaxHealth of them use up the dog's health. Each gets a freshly
    // stocked obstacle, as one that has already hurt the dog does not do so again.
    for (int bump = 0; bump < DogSprite::kMaxHealth; ++bump) {
        engine::Sprite* obstacle = restockRoadB();
        ASSERT_NE(obstacle, nullptr);
        placeAtDog(obstacle, obstacle->getContentSize().width);
        m_director.runSeconds(0.7);
    }
    m_director.runSeconds(0.3);
    engine::NotificationCenter::getInstance()->removeAllObservers(&formerX);
    ASSERT_EQ(posts(kNotifyDogDead), 1u);
    ResumeLayer* panel = m_race->getResumeLayer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), m_race);
    EXPECT_EQ(panel->getLocalZOrder(), RaceLayer::kResumeZOrder);
    // Set-up writes 5 lives and this death takes one, leaving 4 in the store.
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount), 4);
    EXPECT_LT(dog()->getPositionY(), 0.f) << "the dog has spun off the screen";

    for (int frame = 0; frame < 30; ++frame) {
        const float x = roadA()->getPositionX();
        m_director.runFrames(1);
        ASSERT_FLOAT_EQ(roadStep(roadA(), x), kSpeed) << "the road scrolls on under the panel";
    }

    tap();  // the first death has no wait: a tap anywhere revives
    // Checked without running a frame after the tap: place, height and rotation are reset at once,
    // and only the pop-in takes time.
    EXPECT_FLOAT_EQ(dog()->getPositionX(), formerX);
    EXPECT_FLOAT_EQ(dog()->getPositionY(), kRaisedY);
    EXPECT_FLOAT_EQ(dog()->getRotation(), 0.f);
    EXPECT_TRUE(dog()->getIsDead()) << "inactive while it pops back in";

    // Long enough for the pop-in to end; after it the dog is active again, at full scale and full
    // health.
    m_director.runSeconds(0.4);
    quietRoad();
    EXPECT_FALSE(dog()->getIsDead());
    EXPECT_FLOAT_EQ(dog()->getPositionX(), formerX);
    EXPECT_FLOAT_EQ(dog()->getPositionY(), kRaisedY);
    EXPECT_FLOAT_EQ(dog()->getScaleX(), 1.f);
    EXPECT_EQ(dog()->getHealth(), DogSprite::kMaxHealth);
    EXPECT_FLOAT_EQ(m_race->getEnergyBar()->getPercentage(), 100.f);
    EXPECT_EQ(panel->getParent(), nullptr) << "the panel slid away";
    // Measured once more after the revival, because bringing the dog back must not stop the road
    // or change its speed.
    const float x = roadA()->getPositionX();
    m_director.runFrames(1);
    EXPECT_FLOAT_EQ(roadStep(roadA(), x), kSpeed);
}

}  // namespace
