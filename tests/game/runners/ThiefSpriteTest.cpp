/*
 * Puts a ThiefSprite on the fixture's road and checks its creation, bump rectangle, dust, run
 * cycle, hop and slide-in. The tests call the sprite directly, step the headless director by
 * frames or seconds, then read back its position, picture name and tagged actions. The run and hop
 * actions take turns: a tap swaps the run for a hop, and landing brings the run back. Hop size
 * depends on the screen set in VornVisibleRect, which is shared state, so the fixture puts it back
 * after each test.
 */
#include "Component/ThiefSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "Component/VornVisibleRect.h"
#include "RunnersTestSupport.h"
#include "engine/nodes/ParticleSystem.h"
#include "support/EnginePrinters.h"

namespace {

class ThiefSpriteTest : public runners_test::RunnersTest {
protected:
    // The hop tests change the shared screen set-up, so a screen equal to the design size is
    // restored here. Otherwise the next test would hop at the wrong scale.
    void TearDown() override {
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        RunnersTest::TearDown();
    }

    // The default y of 340 is the ground level that the hop tests subtract to get a height. The
    // pointer returned is not owned by the caller: the road keeps the thief alive, so a test that
    // takes it off the road must retain it first.
    ThiefSprite* makeThief(float x = 650.f, float y = 340.f) {
        ThiefSprite* thief = ThiefSprite::create(runners_test::kThiefPicture);
        EXPECT_NE(thief, nullptr);
        thief->setPosition(x, y);
        m_road->addChild(thief);
        return thief;
    }
};

TEST_F(ThiefSpriteTest, MissingPictureGivesNoThief) {
    EXPECT_EQ(ThiefSprite::create("Content/run/no_such_thief.png"), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("no_such_thief.png"));
}

TEST_F(ThiefSpriteTest, StartsUncaughtWithoutChildren) {
    ThiefSprite* thief = makeThief();
    EXPECT_FALSE(thief->getIsDead());
    // No child yet means the dust is made on demand by showDust, not at creation.
    EXPECT_EQ(thief->getChildrenCount(), 0u);
    EXPECT_STREQ(thief->getClassName(), "ThiefSprite");
    thief->setIsDead(true);
    EXPECT_TRUE(thief->getIsDead());
}

TEST_F(ThiefSpriteTest, BumpRectStartsFiftyInAndKeepsTheUnscaledSize) {
    // 150 x 170, anchored at its centre: the lower-left corner is at (575, 255) on the road.
    ThiefSprite* thief = makeThief();
    thief->setScale(1.2f);
    const engine::Rect rect = thief->getBumpRect();
    // Both the half width and the inset of 50 grow with the scale: 650 - 90 + 60 = 620. For y
    // there is no inset: 340 - 102 = 238.
    EXPECT_NEAR(rect.origin.x, 650.f - 75.f * 1.2f + 50.f * 1.2f, 1e-3f);
    EXPECT_NEAR(rect.origin.y, 340.f - 85.f * 1.2f, 1e-3f);
    // The size stays at 150 x 170 although the thief is drawn at 180 x 204.
    EXPECT_EQ(rect.size, engine::Size(150, 170));
}

TEST_F(ThiefSpriteTest, DustSitsAtItsFeetAndMakesNoSound) {
    ThiefSprite* thief = makeThief();
    thief->showDust();
    // The second call must reuse the emitter of the first, so there is still one child.
    thief->showDust();
    ASSERT_EQ(thief->getChildrenCount(), 1u);
    auto* dust = dynamic_cast<engine::ParticleSystem*>(thief->getChildren().front());
    ASSERT_NE(dust, nullptr);
    // The position is in the thief's own space, because the dust is its child and moves along with
    // it.
    EXPECT_EQ(dust->getPosition(), engine::Vec2(60, 20));
    EXPECT_EQ(audio().count("playEffect"), 0u);
    thief->hideDust();
    EXPECT_FALSE(dust->isVisible());
}

TEST_F(ThiefSpriteTest, RunningCycleStartsOnceAndARepeatOnlyRestartsTheDust) {
    ThiefSprite* thief = makeThief();
    thief->showDust();
    thief->startRunAnimation();
    const engine::Action* cycle = thief->getActionByTag(ThiefSprite::kRunActionTag);
    ASSERT_NE(cycle, nullptr);
    // Gives the cycle time to change the picture and the dust time to emit. Without live particles
    // here, the zero count at the end would prove nothing.
    m_director.runSeconds(0.3);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(thief->getPictureName().rfind("Content/thiefRun/target_", 0), 0u);
    auto* dust = dynamic_cast<engine::ParticleSystem*>(thief->getChildren().front());
    ASSERT_GT(dust->getParticleCount(), 0);

    thief->startRunAnimation();
    // The same pointer and a single running action show that the cycle went on, while the empty
    // dust shows that only the emitter began again.
    EXPECT_EQ(thief->getActionByTag(ThiefSprite::kRunActionTag), cycle);
    EXPECT_EQ(thief->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(dust->getParticleCount(), 0);
}

// One screen and the hop expected on it. For 1920 x 1080 over the 1024 x 768 design the ratios are
// 1.875 and 1.40625, and the larger over the smaller gives 4/3, so the hop lasts 0.667 s and rises
// 106.67.
struct ThiefJumpCase {
    const char* name;
    engine::Size frame;  // the screen in pixels
    float duration;      // 0.5 x real design scale
    float height;        // 80 x real design scale
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const ThiefJumpCase& c, std::ostream* out) {
    *out << c.name;
}

class ThiefJumpTest : public ThiefSpriteTest, public ::testing::WithParamInterface<ThiefJumpCase> {};

TEST_P(ThiefJumpTest, HopIsScaledByTheRealDesignScale) {
    namespaceVorn::VornVisibleRect::setupVisibleRect(GetParam().frame, engine::Size(1024, 768));
    ThiefSprite* thief = makeThief();
    thief->showDust();
    thief->startRunAnimation();
    auto* dust = dynamic_cast<engine::ParticleSystem*>(thief->getChildren().front());
    ASSERT_NE(dust, nullptr);

    thief->touchDidBegan();
    // The hop takes the place of the run: its action is gone, one fixed frame is shown and the
    // dust stops emitting, though its node stays.
    EXPECT_EQ(thief->getActionByTag(ThiefSprite::kRunActionTag), nullptr);
    EXPECT_NE(thief->getActionByTag(ThiefSprite::kJumpActionTag), nullptr);
    EXPECT_EQ(thief->getPictureName(), "Content/thiefRun/target_10.png");
    EXPECT_FALSE(dust->isActive());

    // Adding 0.5 rounds to the nearest frame: 30 frames for 0.5 s and 40 for 0.667 s. The loop
    // stops two frames short, at 28 or 38, so the hop must still be running after it.
    const int frames = static_cast<int>(GetParam().duration * 60.f + 0.5f);
    float peak = 0.f;
    for (int i = 0; i < frames - 2; ++i) {
        m_director.runFrames(1);
        peak = std::max(peak, thief->getPositionY() - 340.f);
    }
    // The height is sampled once a frame and may miss the exact top, hence the tolerance of half a
    // unit.
    EXPECT_NEAR(peak, GetParam().height, 0.5f);
    EXPECT_NE(thief->getActionByTag(ThiefSprite::kJumpActionTag), nullptr);
    EXPECT_EQ(thief->getActionByTag(ThiefSprite::kRunActionTag), nullptr);

    // Four more frames pass the end of the hop, at 32 or 42. The run and the dust must come back
    // without another call.
    m_director.runFrames(4);
    EXPECT_EQ(thief->getActionByTag(ThiefSprite::kJumpActionTag), nullptr);
    EXPECT_NE(thief->getActionByTag(ThiefSprite::kRunActionTag), nullptr);
    EXPECT_NEAR(thief->getPositionY(), 340.f, 1e-3f);
    EXPECT_TRUE(dust->isActive());
}

INSTANTIATE_TEST_SUITE_P(Screens, ThiefJumpTest,
                         ::testing::Values(ThiefJumpCase{"four_by_three", {2048, 1536}, 0.5f, 80.f},
                                           ThiefJumpCase{
                                               "full_hd", {1920, 1080}, 0.5f * 4 / 3, 80.f * 4 / 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two hops on one screen, then one on a wider screen, with the same thief. Neither the progress
// nor the scale of an earlier hop may carry over into the next.
TEST_F(ThiefSpriteTest, EveryHopIsWholeAndScaledForTheScreenOfItsTime) {
    struct Hop {
        engine::Size frame;
        float height;
    };
    ThiefSprite* thief = makeThief();
    for (const Hop& hop :
         {Hop{{2048, 1536}, 80.f}, Hop{{2048, 1536}, 80.f}, Hop{{1920, 1080}, 80.f * 4 / 3}}) {
        namespaceVorn::VornVisibleRect::setupVisibleRect(hop.frame, engine::Size(1024, 768));
        thief->touchDidBegan();
        ASSERT_NE(thief->getActionByTag(ThiefSprite::kJumpActionTag), nullptr);
        float peak = 0.f;
        // The limit of 60 frames is above the longest hop, 40 frames, and keeps the loop from
        // hanging if a hop never ends.
        for (int i = 0; i < 60 && thief->getActionByTag(ThiefSprite::kJumpActionTag); ++i) {
            m_director.runFrames(1);
            peak = std::max(peak, thief->getPositionY() - 340.f);
        }
        EXPECT_NEAR(peak, hop.height, 0.5f);
        m_director.runFrames(2);
        EXPECT_NEAR(thief->getPositionY(), 340.f, 1e-3f);
        EXPECT_NE(thief->getActionByTag(ThiefSprite::kRunActionTag), nullptr);
    }
}

TEST_F(ThiefSpriteTest, TapDuringAHopChangesNothing) {
    ThiefSprite* thief = makeThief();
    thief->touchDidBegan();
    const engine::Action* jump = thief->getActionByTag(ThiefSprite::kJumpActionTag);
    m_director.runSeconds(0.3);
    thief->touchDidBegan();
    EXPECT_EQ(thief->getActionByTag(ThiefSprite::kJumpActionTag), jump);
    // This is 0.55 s after the first tap but only 0.25 s after the second. A hop of 0.5 s that had
    // been restarted would still be running here.
    m_director.runSeconds(0.25);
    EXPECT_EQ(thief->getActionByTag(ThiefSprite::kJumpActionTag), nullptr);
    EXPECT_NE(thief->getActionByTag(ThiefSprite::kRunActionTag), nullptr);
}

struct AppearCase {
    float startX;
    float endX;
};

void PrintTo(const AppearCase& c, std::ostream* out) {
    *out << "from x = " << c.startX;
}

class ThiefAppearTest : public ThiefSpriteTest, public ::testing::WithParamInterface<AppearCase> {};

// Three seconds are 180 frames, enough for the 101 steps from 750 to 649. At 650 the thief is not
// yet left of the limit and takes one step. At 600 it still takes one, so the limit is tested
// after the move.
TEST_P(ThiefAppearTest, SlidesOneUnitAFrameUntilLeftOfSixHundredFifty) {
    ThiefSprite* thief = makeThief(GetParam().startX);
    thief->appear();
    m_director.runSeconds(3.0);
    EXPECT_FLOAT_EQ(thief->getPositionX(), GetParam().endX);
    EXPECT_FLOAT_EQ(thief->getPositionY(), 340.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThiefAppearTest,
                         ::testing::Values(AppearCase{750.f, 649.f}, AppearCase{650.f, 649.f},
                                           AppearCase{600.f, 599.f}));

TEST_F(ThiefSpriteTest, PauseStopsTheSlideAndAppearGoesOn) {
    ThiefSprite* thief = makeThief(750.f);
    thief->appear();
    m_director.runFrames(10);
    EXPECT_FLOAT_EQ(thief->getPositionX(), 740.f);
    thief->pause();
    m_director.runFrames(10);
    EXPECT_FLOAT_EQ(thief->getPositionX(), 740.f);
    // The slide goes on from where it stopped, at 740, not from its first place.
    thief->appear();
    m_director.runFrames(10);
    EXPECT_FLOAT_EQ(thief->getPositionX(), 730.f);
}

TEST_F(ThiefSpriteTest, LeavingTheStageEndsTheSlide) {
    ThiefSprite* thief = makeThief(750.f);
    // Taking the thief off the road drops the road's reference, so the test holds its own until
    // the road has it again.
    thief->retain();
    thief->appear();
    m_director.runFrames(10);
    // With cleanup off, leaving the stage must itself end the slide. Once back on the road the
    // thief stays at 740.
    thief->removeFromParentAndCleanup(false);
    m_road->addChild(thief);
    thief->release();
    m_director.runFrames(10);
    EXPECT_FLOAT_EQ(thief->getPositionX(), 740.f);
}

}  // namespace
