/*
 * Checks the dog by itself: its collision box, running cycle and dust, the jump, bumps, energy,
 * food streaks and revival. The tests call the dog's methods directly, let time run, then read its
 * tagged actions, children, position and picture along with the sounds and notifications it
 * caused. Health and energy are separate: a bump costs one health point and, with a bar attached,
 * 50 % of energy. Five items eaten within half a second restore some of both, or push a dog at
 * full health forward if it is not too far on. A jump, blink or running cycle in progress is not
 * started anew by a repeated call.
 */
#include "Component/DogSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "RunnersTestSupport.h"
#include "engine/actions/ProgressTo.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "support/EnginePrinters.h"

namespace {

using runners_test::kCrashSound;
using runners_test::kEnergySound;
using runners_test::kRunningSound;

class DogSpriteTest : public runners_test::RunnersTest {
protected:
    DogSprite* makeDog(float x = 200.f, float y = 340.f) {
        DogSprite* dog = DogSprite::create(runners_test::kDogPicture);
        // EXPECT is used and not ASSERT, because GoogleTest's fatal macros return without a value
        // and do not compile in a function that returns one.
        EXPECT_NE(dog, nullptr);
        dog->setPosition(x, y);
        m_road->addChild(dog);
        return dog;
    }
    // The race's bar: full, filling from the left.
    engine::ProgressBar* makeBar(DogSprite* dog) {
        engine::ProgressBar* bar =
            engine::ProgressBar::create(engine::Sprite::create("Content/run/progress_2.png"));
        EXPECT_NE(bar, nullptr);
        bar->setType(engine::ProgressBar::Type::Bar);
        bar->setMidpoint(engine::Vec2(0, 0));
        bar->setBarChangeRate(engine::Vec2(1, 0));
        bar->setPercentage(100);
        m_scene->addChild(bar);
        // Ties the bar to the dog. Tests that skip makeBar() have a dog without an energy bar,
        // whose percentage stays at 100 even after a bump.
        dog->setEnergyProgress(bar);
        return bar;
    }
    // Five items, one a frame: a streak well inside its window.
    void eatRow(DogSprite* dog) {
        for (int i = 0; i < 5; ++i) {
            dog->addEnergy();
            m_director.runFrames(1);
        }
    }
    static size_t particlesIn(const engine::Node* node) {
        return static_cast<size_t>(std::count_if(
            node->getChildren().begin(), node->getChildren().end(),
            [](engine::Node* child) { return dynamic_cast<engine::ParticleSystem*>(child) != nullptr; }));
    }
    static std::string pictureOf(const DogSprite* dog) { return dog->getPictureName(); }
};

// --- creation and the bump rectangle ---

TEST_F(DogSpriteTest, MissingPictureGivesNoDog) {
    EXPECT_EQ(DogSprite::create("Content/run/no_such_dog.png"), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("no_such_dog.png"));
}

TEST_F(DogSpriteTest, StartsAliveWithFullHealthAndEnergyAndNoDust) {
    DogSprite* dog = makeDog();
    EXPECT_FALSE(dog->getIsDead());
    EXPECT_EQ(dog->getHealth(), 3);
    EXPECT_EQ(dog->getPercent(), 100);
    EXPECT_EQ(dog->getEnergyProgress(), nullptr);
    EXPECT_EQ(particlesIn(dog), 0u);
    EXPECT_STREQ(dog->getClassName(), "DogSprite");
}

struct BumpRectCase {
    const char* name;
    engine::Vec2 position;
    float scale;
    engine::Rect expected;  // in the road's coordinates
};

void PrintTo(const BumpRectCase& c, std::ostream* out) {
    *out << c.name;
}

class DogBumpRectTest : public DogSpriteTest, public ::testing::WithParamInterface<BumpRectCase> {};

// The box scales in position but not in size. Unscaled at (200, 340), the picture's corner is at
// 200 - 120 = 80 and 340 - 70 = 270, and the offset (50, 30) gives (130, 300). At scale 1.2 and
// (150, 200), the corner is at 150 - 144 = 6 and 200 - 84 = 116, the offset grows to (60, 36), and
// the box starts at (66, 152), still 60 x 100.
TEST_P(DogBumpRectTest, IsTheBoxInTheParentsCoordinatesWithItsOwnSize) {
    DogSprite* dog = makeDog(GetParam().position.x, GetParam().position.y);
    dog->setScale(GetParam().scale);
    const engine::Rect rect = dog->getBumpRect();
    EXPECT_NEAR(rect.origin.x, GetParam().expected.origin.x, 1e-3f);
    EXPECT_NEAR(rect.origin.y, GetParam().expected.origin.y, 1e-3f);
    EXPECT_FLOAT_EQ(rect.size.width, GetParam().expected.size.width);
    EXPECT_FLOAT_EQ(rect.size.height, GetParam().expected.size.height);
}

// The dog picture is 240 x 140 and anchored at its centre; the box is 60 x 100 at (50, 30).
INSTANTIATE_TEST_SUITE_P(Cases, DogBumpRectTest,
                         ::testing::Values(BumpRectCase{"race", {200, 340}, 1.f, {130, 300, 60, 100}},
                                           BumpRectCase{
                                               "track_scaled", {150, 200}, 1.2f, {66, 152, 60, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- running, dust and its sound ---

TEST_F(DogSpriteTest, RunningCycleStartsOnceAndARepeatOnlyRestartsTheDust) {
    DogSprite* dog = makeDog();
    dog->showDust();
    dog->startRunAnimation();
    engine::Action* cycle = dog->getActionByTag(DogSprite::kRunActionTag);
    ASSERT_NE(cycle, nullptr);
    m_director.runSeconds(0.5);
    EXPECT_EQ(pictureOf(dog).rfind("Content/dogRun/role_", 0), 0u) << pictureOf(dog);

    auto* dust = dynamic_cast<engine::ParticleSystem*>(dog->getChildren().back());
    ASSERT_NE(dust, nullptr);
    ASSERT_GT(dust->getParticleCount(), 0);
    // The second call finds the cycle running and keeps it: the same action, and still just one.
    // What changes is the dust, which is emptied and starts emitting afresh.
    dog->startRunAnimation();
    EXPECT_EQ(dog->getActionByTag(DogSprite::kRunActionTag), cycle);
    EXPECT_EQ(dog->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(dust->getParticleCount(), 0);
    EXPECT_TRUE(dust->isActive());
}

TEST_F(DogSpriteTest, StoppedCycleStartsAgainAtItsFirstFrame) {
    DogSprite* dog = makeDog();
    dog->startRunAnimation();
    // This takes the cycle past its first picture, so that role_1 after the restart shows a fresh
    // start and not a resumed one. Reaching role_2 shortly afterwards shows that the new cycle
    // really advances.
    m_director.runSeconds(0.2);
    ASSERT_NE(pictureOf(dog), "Content/dogRun/role_1.png");
    dog->stopActionByTag(DogSprite::kRunActionTag);
    dog->startRunAnimation();
    m_director.runFrames(1);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_1.png");
    m_director.runSeconds(0.07);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_2.png");
    EXPECT_EQ(dog->getNumberOfRunningActions(), 1u);
}

TEST_F(DogSpriteTest, DustIsMadeOnceAndTiedToTheRunningSound) {
    DogSprite* dog = makeDog();
    dog->showDust();
    ASSERT_EQ(particlesIn(dog), 1u);
    auto* dust = dynamic_cast<engine::ParticleSystem*>(dog->getChildren().back());
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->getPosition(), engine::Vec2(50, 40));
    EXPECT_TRUE(loopPlaying(kRunningSound));

    // Hiding keeps the node and only makes it invisible, so the next showDust() reuses it and the
    // count stays at 1. The looped sound stops and starts along with it.
    dog->hideDust();
    EXPECT_FALSE(dust->isVisible());
    EXPECT_FALSE(loopPlaying(kRunningSound));

    dog->showDust();
    EXPECT_EQ(particlesIn(dog), 1u);
    EXPECT_TRUE(dust->isVisible());
    EXPECT_TRUE(loopPlaying(kRunningSound));
}

TEST_F(DogSpriteTest, LeavingTheStageStopsTheRunningSound) {
    DogSprite* dog = makeDog();
    dog->showDust();
    ASSERT_TRUE(loopPlaying(kRunningSound));
    dog->removeFromParent();
    EXPECT_FALSE(loopPlaying(kRunningSound));
}

TEST_F(DogSpriteTest, SitDownShowsTheSeatedPicture) {
    DogSprite* dog = makeDog();
    dog->startRunAnimation();
    m_director.runSeconds(0.2);
    // The running cycle changes the picture as it advances, so it is stopped first; left running,
    // it would soon replace the seated picture.
    dog->stopAllActions();
    dog->sitDown();
    EXPECT_EQ(pictureOf(dog), runners_test::kDogPicture);
}

// --- the jump ---

TEST_F(DogSpriteTest, JumpHopsOnTheSpotAndLandsRunningAgain) {
    DogSprite* dog = makeDog();
    dog->showDust();
    dog->startRunAnimation();
    m_director.runFrames(1);
    auto* dust = dynamic_cast<engine::ParticleSystem*>(dog->getChildren().back());
    ASSERT_NE(dust, nullptr);

    dog->touchDidBegan();
    EXPECT_NE(dog->getActionByTag(DogSprite::kJumpActionTag), nullptr);
    EXPECT_EQ(dog->getActionByTag(DogSprite::kRunActionTag), nullptr);
    EXPECT_FALSE(dust->isActive());
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_1.png");

    float peak = 0.f;
    // Counting frames brackets the landing: after 44 the jump is still on, two frames later it is
    // over, which at 60 frames a second puts its end between 0.73 and 0.77 s. The peak is measured
    // above the starting height of 340, and the exact final position shows that the hop leaves no
    // drift.
    for (int frame = 0; frame < 44; ++frame) {
        m_director.runFrames(1);
        peak = std::max(peak, dog->getPositionY() - 340.f);
    }
    EXPECT_NEAR(peak, 150.f, 0.5f);
    EXPECT_NE(dog->getActionByTag(DogSprite::kJumpActionTag), nullptr);

    m_director.runFrames(2);
    EXPECT_EQ(dog->getActionByTag(DogSprite::kJumpActionTag), nullptr);
    EXPECT_NE(dog->getActionByTag(DogSprite::kRunActionTag), nullptr);
    EXPECT_EQ(dog->getPosition(), engine::Vec2(200, 340));
    EXPECT_TRUE(dust->isActive());
}

// The legs move alongside the hop and finish well before it: role_5 at 0.05 s, role_6 at 0.15 s
// and role_1 by 0.35 s, while the dog is still in the air.
TEST_F(DogSpriteTest, JumpLegsEndOnTheFirstRunningFrame) {
    DogSprite* dog = makeDog();
    dog->touchDidBegan();
    m_director.runSeconds(0.05);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_5.png");
    m_director.runSeconds(0.1);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_6.png");
    m_director.runSeconds(0.2);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_1.png");
}

struct SecondJumpCase {
    const char* name;
    bool stoppedMidAir;  // the race stops every action of the dog during the first jump
};

void PrintTo(const SecondJumpCase& c, std::ostream* out) {
    *out << c.name;
}

class DogSecondJumpTest : public DogSpriteTest, public ::testing::WithParamInterface<SecondJumpCase> {};

// stopAllActions() cuts the first jump off before it can land and leaves the dog in the air, so
// the test sets it down by hand. The next tap must work all the same: a jump state cleared solely
// on landing would stay set and swallow it. In both cases the leg pictures must also begin afresh,
// not carry on from the first jump.
TEST_P(DogSecondJumpTest, HopsAndMovesItsLegsAsTheFirst) {
    DogSprite* dog = makeDog();
    dog->startRunAnimation();
    dog->touchDidBegan();
    if (GetParam().stoppedMidAir) {
        m_director.runSeconds(0.2);
        dog->stopAllActions();
        dog->setPosition(200.f, 340.f);
    } else {
        m_director.runSeconds(0.8);
    }
    ASSERT_EQ(dog->getActionByTag(DogSprite::kJumpActionTag), nullptr);

    dog->touchDidBegan();
    EXPECT_NE(dog->getActionByTag(DogSprite::kJumpActionTag), nullptr);
    m_director.runSeconds(0.05);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_5.png");
    m_director.runSeconds(0.1);
    EXPECT_EQ(pictureOf(dog), "Content/dogRun/role_6.png");
    float peak = 0.f;
    for (int frame = 0; frame < 60 && dog->getActionByTag(DogSprite::kJumpActionTag); ++frame) {
        m_director.runFrames(1);
        peak = std::max(peak, dog->getPositionY() - 340.f);
    }
    EXPECT_NEAR(peak, 150.f, 0.5f);
    EXPECT_EQ(dog->getPosition(), engine::Vec2(200, 340));
    EXPECT_NE(dog->getActionByTag(DogSprite::kRunActionTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DogSecondJumpTest,
                         ::testing::Values(SecondJumpCase{"after_landing", false},
                                           SecondJumpCase{"after_a_stop_mid_air", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IgnoredTapCase {
    const char* name;
    bool inactive;  // setDead before the tap
    bool alreadyJumping;
};

void PrintTo(const IgnoredTapCase& c, std::ostream* out) {
    *out << c.name;
}

class DogIgnoredTapTest : public DogSpriteTest, public ::testing::WithParamInterface<IgnoredTapCase> {};

TEST_P(DogIgnoredTapTest, ChangesNothing) {
    DogSprite* dog = makeDog();
    dog->startRunAnimation();
    if (GetParam().alreadyJumping) {
        dog->touchDidBegan();
        m_director.runSeconds(0.5);
    }
    if (GetParam().inactive) dog->setDead();
    const engine::Action* jump = dog->getActionByTag(DogSprite::kJumpActionTag);
    // Null in the mid-jump case, as the jump has taken the place of the running cycle; the
    // comparison below then also shows that the ignored tap did not bring the cycle back early.
    const engine::Action* cycle = dog->getActionByTag(DogSprite::kRunActionTag);
    const size_t actions = dog->getNumberOfRunningActions();
    const std::string picture = pictureOf(dog);
    const engine::Vec2 position = dog->getPosition();

    dog->touchDidBegan();
    EXPECT_EQ(dog->getActionByTag(DogSprite::kJumpActionTag), jump);
    EXPECT_EQ(dog->getActionByTag(DogSprite::kRunActionTag), cycle);
    EXPECT_EQ(dog->getNumberOfRunningActions(), actions);
    EXPECT_EQ(pictureOf(dog), picture);
    EXPECT_EQ(dog->getPosition(), position);

    if (GetParam().alreadyJumping) {
        // The first jump still lands on its own schedule.
        m_director.runSeconds(0.27);
        // 0.5 + 0.27 = 0.77 s, just past the length of one jump. Had the second tap restarted it,
        // the dog would still be in the air until about 1.25 s.
        EXPECT_EQ(dog->getActionByTag(DogSprite::kJumpActionTag), nullptr);
        EXPECT_EQ(dog->getPositionY(), 340.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DogIgnoredTapTest,
                         ::testing::Values(IgnoredTapCase{"inactive", true, false},
                                           IgnoredTapCase{"mid_jump", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- bumps ---

TEST_F(DogSpriteTest, ThreeBumpsKillWithTheDeadNoticeBeforeTheShake) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    // A loss takes 50 and stops at 0, so the bar is already empty when the third bump kills the
    // dog: health decides, not energy. The empty bar is also why three crash sounds come with only
    // two energy sounds.
    const std::vector<float> expectedBar = {50.f, 0.f, 0.f};
    for (float expected : expectedBar) {
        dog->onBump();
        EXPECT_FLOAT_EQ(bar->getPercentage(), expected);
        // Outlasts the 0.5 s blink that shields the dog after a bump; with a shorter wait the next
        // bump would be ignored.
        m_director.runSeconds(0.6);
    }
    EXPECT_EQ(m_posts, (std::vector<std::string>{kNotifyShakeScreen, kNotifyShakeScreen, kNotifyDogDead,
                                                 kNotifyShakeScreen}));
    EXPECT_TRUE(dog->getIsDead());
    EXPECT_EQ(dog->getHealth(), 0);
    EXPECT_EQ(dog->getPercent(), 0);
    EXPECT_EQ(audio().count("playEffect", kCrashSound), 3u);
    EXPECT_EQ(audio().count("playEffect", kEnergySound), 2u);
    EXPECT_EQ(m_director.countLogLines("PostNotify:onDogDeadNotify"), 1u);
    EXPECT_EQ(m_director.countLogLines("PostNotify:onShakeScreenNotify"), 3u);
}

TEST_F(DogSpriteTest, BumpWhileBlinkingChangesNothing) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    dog->onBump();
    ASSERT_NE(dog->getActionByTag(DogSprite::kBlinkActionTag), nullptr);
    audio().clear();
    m_posts.clear();

    m_director.runSeconds(0.4);
    dog->onBump();
    EXPECT_TRUE(m_posts.empty());
    EXPECT_EQ(audio().count("playEffect"), 0u);
    EXPECT_EQ(dog->getHealth(), 2);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);

    // The blink lasts 0.5 s; after it the next bump counts again.
    m_director.runSeconds(0.15);
    EXPECT_EQ(dog->getActionByTag(DogSprite::kBlinkActionTag), nullptr);
    EXPECT_TRUE(dog->isVisible());
    dog->onBump();
    EXPECT_EQ(dog->getHealth(), 1);
}

// Without a bar the energy stays at 100, so the percentage cannot stand in for health. The health
// point and the shake do not depend on it.
TEST_F(DogSpriteTest, BumpWithoutABarStillCostsHealthAndShakes) {
    DogSprite* dog = makeDog();
    dog->onBump();
    EXPECT_EQ(dog->getHealth(), 2);
    EXPECT_EQ(dog->getPercent(), 100);
    EXPECT_EQ(m_posts, std::vector<std::string>{kNotifyShakeScreen});
    EXPECT_EQ(dog->getPosition(), engine::Vec2(200, 340));
}

// --- energy changes ---

TEST_F(DogSpriteTest, LossSetsTheBarAtOnceAndSparksFromItsMiddle) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    // A fill towards 100 is under way when the loss comes. The loss has to stop it, or its next
    // steps would overwrite the 50 that was just set.
    bar->runAction(engine::ProgressTo::create(2.f, 100.f));

    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    EXPECT_EQ(dog->getPercent(), 50);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audio().count("playEffect", kEnergySound), 1u);

    ASSERT_EQ(bar->getChildrenCount(), 1u);
    auto* sparks = dynamic_cast<engine::ParticleSystem*>(bar->getChildren().front());
    ASSERT_NE(sparks, nullptr);
    const engine::Size& size = bar->getContentSize();
    EXPECT_EQ(sparks->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    // A variance of half the size around the centre lets sparks start anywhere along the bar: with
    // a width of 200, at 100 plus or minus 100, so from 0 to 200.
    EXPECT_EQ(sparks->getPosVar(), engine::Vec2(size.width / 2, size.height / 2));
    EXPECT_TRUE(sparks->isAutoRemoveOnFinish());

    // The dog loses 20 of ground over 0.25 s.
    m_director.runSeconds(0.3);
    EXPECT_NEAR(dog->getPositionX(), 180.f, 1e-3f);
}

struct EmptyLossCase {
    float startX;
    float expectedX;  // after two losses, a streak at full health (+100 below 500) and the loss at 0 %
};

void PrintTo(const EmptyLossCase& c, std::ostream* out) {
    *out << "from x = " << c.startX;
}

class DogEmptyLossTest : public DogSpriteTest, public ::testing::WithParamInterface<EmptyLossCase> {};

// From 400, two losses cost 20 each (360), the streak adds 100 (460) and the last loss takes 20
// (440). From 50 the losses cost no ground, so the push alone leads to 150. These direct calls
// leave health full, which is why the streak pushes the dog instead of refilling its energy. The
// last loss then finds no energy to take, yet still removes the burst.
TEST_P(DogEmptyLossTest, AddsNoSparksNorSoundButEndsTheBurstAndCostsGround) {
    DogSprite* dog = makeDog(GetParam().startX);
    engine::ProgressBar* bar = makeBar(dog);
    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    m_director.runSeconds(0.3);
    ASSERT_EQ(dog->getPercent(), 0);
    eatRow(dog);
    m_director.runSeconds(0.2);
    ASSERT_NE(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    // Sparks from the two earlier losses may still be on the bar, so the check compares with this
    // count and not with zero.
    const size_t barChildren = bar->getChildrenCount();
    audio().clear();

    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    EXPECT_EQ(dog->getPercent(), 0);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
    EXPECT_EQ(bar->getChildrenCount(), barChildren);
    EXPECT_EQ(audio().count("playEffect"), 0u);
    EXPECT_EQ(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    m_director.runSeconds(0.3);
    EXPECT_NEAR(dog->getPositionX(), GetParam().expectedX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DogEmptyLossTest,
                         ::testing::Values(EmptyLossCase{400.f, 440.f}, EmptyLossCase{50.f, 150.f}));

// An active dog loses its burst even when there is no energy left to take. Here the burst must
// survive, which shows that an inactive dog refuses the loss before any of its side effects.
TEST_F(DogSpriteTest, LossWhileInactiveDoesNothingAtAll) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    eatRow(dog);
    m_director.runSeconds(0.2);
    ASSERT_NE(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    const engine::Vec2 position = dog->getPosition();
    audio().clear();

    dog->setDead();
    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    m_director.runSeconds(0.3);
    EXPECT_EQ(dog->getPercent(), 100);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    EXPECT_NE(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    EXPECT_EQ(dog->getPosition(), position);
    EXPECT_EQ(audio().count("playEffect"), 0u);
}

TEST_F(DogSpriteTest, GainAtFullEnergyChangesNothing) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    dog->_postUpdateEnergy(kNotifyUpdateEnergyAdd);
    EXPECT_EQ(dog->getPercent(), 100);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audio().count("playEffect"), 0u);
    EXPECT_FALSE(m_director.hasLogLine("Assert failed"));
}

// The dog's own percentage changes at once while the bar catches up: from 0 to 50 in a third of a
// second, so it is in between at 0.2 s and done at 0.4 s. Posting the losses directly bypasses the
// blink, which is why two can follow each other without a wait.
TEST_F(DogSpriteTest, GainFillsTheBarBackByFiftyOverAThirdOfASecond) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    dog->_postUpdateEnergy(kNotifyUpdateEnergyLost);
    audio().clear();

    dog->_postUpdateEnergy(kNotifyUpdateEnergyAdd);
    EXPECT_EQ(dog->getPercent(), 50);
    EXPECT_EQ(audio().count("playEffect", kEnergySound), 1u);
    m_director.runSeconds(0.2);
    EXPECT_GT(bar->getPercentage(), 0.f);
    EXPECT_LT(bar->getPercentage(), 50.f);
    m_director.runSeconds(0.2);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);
}

// --- food streaks ---

struct PushCase {
    float startX;
    float expectedX;
};

void PrintTo(const PushCase& c, std::ostream* out) {
    *out << "from x = " << c.startX;
}

class DogStreakPushTest : public DogSpriteTest, public ::testing::WithParamInterface<PushCase> {};

// The limit is strict: a dog at 499 is pushed to 599, one at 500 stays. The burst appears either
// way, so only x tells whether there was a push. With nothing to restore, no energy sound is
// played.
TEST_P(DogStreakPushTest, AtFullHealthPushesForwardOnlyBelowFiveHundred) {
    DogSprite* dog = makeDog(GetParam().startX);
    makeBar(dog);
    eatRow(dog);
    m_director.runSeconds(0.2);
    EXPECT_NEAR(dog->getPositionX(), GetParam().expectedX, 1e-3f);
    EXPECT_EQ(dog->getHealth(), 3);
    EXPECT_EQ(dog->getPercent(), 100);
    EXPECT_EQ(audio().count("playEffect"), 0u);

    auto* burst = dynamic_cast<engine::ParticleSystem*>(dog->getChildByTag(DogSprite::kSpeedBurstTag));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), engine::Vec2(210, 100));
    EXPECT_EQ(m_director.countLogLines("getPositionX = "), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DogStreakPushTest,
                         ::testing::Values(PushCase{200.f, 300.f}, PushCase{499.f, 599.f},
                                           PushCase{500.f, 500.f}, PushCase{700.f, 700.f}));

// A jump moves the dog only up and down: at x = 500 every frame of it stays at 500, so a streak
// finished mid-jump never pushes the dog on to 600.
TEST_F(DogSpriteTest, AJumpAtFiveHundredKeepsXExactAndAStreakMidJumpDoesNotPush) {
    DogSprite* dog = makeDog(500.f);
    makeBar(dog);
    dog->touchDidBegan();
    for (int frame = 0; frame < 20; ++frame) {
        m_director.runFrames(1);
        // The comparison is exact on purpose: if the hop let x slip to 499.9999, the dog would
        // count as below 500 and the streak would push it on.
        ASSERT_EQ(dog->getPositionX(), 500.f) << "frame " << frame;
    }
    for (int i = 0; i < 5; ++i) {
        dog->addEnergy();
        ASSERT_EQ(dog->getPositionX(), 500.f) << "streak step " << i;
        m_director.runFrames(1);
    }
    m_director.runSeconds(0.5);
    EXPECT_EQ(dog->getPositionX(), 500.f);
}

TEST_F(DogSpriteTest, SecondStreakRecoloursTheBurstInsteadOfAddingOne) {
    DogSprite* dog = makeDog();
    eatRow(dog);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(dog->getChildByTag(DogSprite::kSpeedBurstTag));
    ASSERT_NE(burst, nullptr);
    const engine::Color4F plainStart = burst->getStartColorVar();

    // Outlasts the half-second window of the first streak, so the next five items make up a streak
    // of their own while the first burst is still attached.
    m_director.runSeconds(0.6);
    eatRow(dog);
    EXPECT_EQ(dog->getChildByTag(DogSprite::kSpeedBurstTag), burst);
    EXPECT_EQ(particlesIn(dog), 1u);
    const engine::Color4F wild(255, 255, 255, 0);
    EXPECT_EQ(burst->getStartColorVar(), wild);
    EXPECT_EQ(burst->getEndColorVar(), wild);
    // Without this check the recolouring would be unproven, as the first burst might have had
    // these colours from the start.
    EXPECT_FALSE(plainStart == wild);
}

TEST_F(DogSpriteTest, StreakBelowFullHealthRestoresAPointAndFiftyPercent) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    dog->onBump();
    m_director.runSeconds(0.6);
    dog->onBump();
    m_director.runSeconds(0.6);
    ASSERT_EQ(dog->getHealth(), 1);
    audio().clear();

    // The two bumps left health at 1 and energy at 0. The streak gives back one point and 50 %,
    // and no burst appears, since that belongs to a streak at full health.
    eatRow(dog);
    EXPECT_EQ(dog->getHealth(), 2);
    EXPECT_EQ(dog->getPercent(), 50);
    EXPECT_EQ(audio().count("playEffect", kEnergySound), 1u);
    EXPECT_EQ(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    m_director.runSeconds(0.4);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);

    // Two more bumps are needed now.
    dog->onBump();
    m_director.runSeconds(0.6);
    EXPECT_FALSE(dog->getIsDead());
    dog->onBump();
    EXPECT_TRUE(dog->getIsDead());
}

TEST_F(DogSpriteTest, ShortStreakLapsesAtTheEndOfItsWindow) {
    DogSprite* dog = makeDog();
    for (int i = 0; i < 4; ++i)
        dog->addEnergy();
    // The fifth item comes after the window of the first: it opens a new streak.
    m_director.runSeconds(0.55);
    // Counts as item 1 of a new streak: the three below bring it to 4 and the last one to 5. Had
    // the first four still counted, the burst would appear right here.
    dog->addEnergy();
    EXPECT_EQ(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    for (int i = 0; i < 3; ++i)
        dog->addEnergy();
    EXPECT_EQ(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    dog->addEnergy();
    EXPECT_NE(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
}

TEST_F(DogSpriteTest, StreakMustFinishWithinHalfASecondOfItsFirstItem) {
    DogSprite* dog = makeDog();
    for (int i = 0; i < 4; ++i) {
        dog->addEnergy();
        // The items fall at 0, 0.15, 0.30, 0.45 and 0.60 s. No single gap is long, but the window
        // runs from the first item, and 0.60 is past its 0.5 s.
        m_director.runSeconds(0.15);
    }
    dog->addEnergy();
    EXPECT_EQ(dog->getChildByTag(DogSprite::kSpeedBurstTag), nullptr);
    EXPECT_EQ(dog->getPosition(), engine::Vec2(200, 340));
}

// --- reset after death ---

TEST_F(DogSpriteTest, ResetRevivesWithFullHealthAndASecondOfBlinking) {
    DogSprite* dog = makeDog();
    engine::ProgressBar* bar = makeBar(dog);
    for (int i = 0; i < 3; ++i) {
        dog->onBump();
        m_director.runSeconds(0.6);
    }
    ASSERT_TRUE(dog->getIsDead());

    dog->reset();
    EXPECT_FALSE(dog->getIsDead());
    EXPECT_EQ(dog->getPercent(), 100);
    EXPECT_EQ(dog->getHealth(), 3);
    // The blink after a revival lasts about twice as long as the one after a bump: a bump at 0.9 s
    // is still ignored, one at 1.05 s counts.
    m_director.runSeconds(0.9);
    dog->onBump();
    EXPECT_EQ(dog->getHealth(), 3);

    m_director.runSeconds(0.15);
    // The three bumps had emptied the bar, so it is filled by hand to match the dog's 100 % before
    // the next loss.
    bar->setPercentage(100);
    dog->onBump();
    EXPECT_EQ(dog->getHealth(), 2);
    EXPECT_EQ(dog->getPercent(), 50);
}

// reset() does not replace a blink in progress with its own longer one. The same address shows
// that the bump's blink is still running, and its absence after 0.55 s shows that it kept its
// length of 0.5 s.
TEST_F(DogSpriteTest, ResetWhileBlinkingKeepsTheRunningBlink) {
    DogSprite* dog = makeDog();
    dog->onBump();
    const engine::Action* blink = dog->getActionByTag(DogSprite::kBlinkActionTag);
    ASSERT_NE(blink, nullptr);
    dog->reset();
    EXPECT_EQ(dog->getActionByTag(DogSprite::kBlinkActionTag), blink);
    m_director.runSeconds(0.55);
    EXPECT_EQ(dog->getActionByTag(DogSprite::kBlinkActionTag), nullptr);
}

}  // namespace
