/*
 * Checks a shooting target over its whole life: the random choice of its picture, the slide out
 * and back, the hit test and its death. The main fixture runs each test for both target types with
 * the moves expected of that type, while a recording delegate and the recorded audio show what the
 * target announces. Time advances only through the director, so positions can be sampled in the
 * middle of an animation. Creation draws from the global lrand48 sequence, which the tests seed
 * wherever the outcome matters.
 */
#include "Tracking/ShootTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Shell/SoundUtil.h"
#include "Tracking/ShootTargetDelegate.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/nodes/Node.h"
#include "game/shoot/ShootTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

// Counted when a target goes away, not when it appears.
constexpr const char* kHideSound = "30_deerappear.mp3";

struct TypeCase {
    ETargetType type;
    const char* pictureSuffix;
    engine::Vec2 appearMove;
    engine::Vec2 hideMove;
};
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << "type " << static_cast<int>(c.type);
}

// Each hideMove is the exact negative of its appearMove, so an uninterrupted show ends where it
// began. The picture suffix names the side opposite to the one in the type's name.
const TypeCase kTypes[] = {
    {kTargetTypePeekRight, "_l.png", engine::Vec2(121.f, 17.f), engine::Vec2(-121.f, -17.f)},
    {kTargetTypePeekLeft, "_r.png", engine::Vec2(-130.f, 40.f), engine::Vec2(130.f, -40.f)},
};

// Keeps the target pointers in call order, so a test can check both who was reported and how
// often.
class RecordingTargetDelegate : public ShootTargetDelegate {
public:
    void onTargetShoot(engine::Sprite* target) override { shot.push_back(target); }
    void onTargetDidShow(engine::Sprite* target) override { shown.push_back(target); }
    std::vector<engine::Sprite*> shot;
    std::vector<engine::Sprite*> shown;
};

void expectNear(const engine::Vec2& actual, const engine::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class ShootTargetTypeTest : public shoot_test::ShootTest, public ::testing::WithParamInterface<TypeCase> {
protected:
    // A live target standing at (300, 400) in the scene, still transparent as the scene adds them.
    ShootTarget* newTarget() {
        ShootTarget* target = ShootTarget::createWithType(GetParam().type);
        EXPECT_NE(target, nullptr);
        target->setPosition(kStart);
        target->setOpacity(0);
        target->setTargetDelegate(&m_delegate);
        m_scene->addChild(target, -10);
        return target;
    }
    size_t hideSounds() const { return m_env.audio().count("playEffect", kHideSound); }

    const engine::Vec2 kStart{300.f, 400.f};
    RecordingTargetDelegate m_delegate;
};

// Plays the random sequence once by hand to work out the expected target, then reseeds and lets
// the target draw the same numbers. A first draw ending in 7 with an even second draw gives a
// friend with picture 1, so "animal_1_l.png" for a type with that suffix.
TEST_P(ShootTargetTypeTest, FriendAndPictureComeFromTwoDrawsInEverySeed) {
    std::set<int> pictures;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        // Last digits 5 to 9 make a friend, 0 to 4 do not.
        const bool isFriend = lrand48() % 10 > 4;
        const long pictureDraw = lrand48();
        // Serves as a probe: if creation took more or fewer than two numbers, the next draw after
        // it would not match this one.
        const long third = lrand48();
        // Others get picture 0 whatever the second draw says, yet that draw must still be taken or
        // the sequence would shift.
        const int number = isFriend ? static_cast<int>(pictureDraw % 2) + 1 : 0;

        srand48(seed);
        ShootTarget* target = ShootTarget::createWithType(GetParam().type);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(lrand48(), third) << "seed " << seed << ": exactly two draws";
        EXPECT_EQ(target->isFriend(), isFriend) << "seed " << seed;
        EXPECT_EQ(target->getType(), GetParam().type);
        EXPECT_EQ(target->getRoleStatus(), ShootTarget::kRoleStatusLive);
        EXPECT_EQ(target->getPictureName(),
                  "Content/FindDeer/animal_" + std::to_string(number) + GetParam().pictureSuffix);
        EXPECT_EQ(std::string(target->getClassName()), "ShootTarget");
        pictures.insert(number);
    }
    // Keeps the loop honest: if the seeds produced only some of the pictures, the checks above
    // would pass without covering the rest.
    EXPECT_EQ(pictures, (std::set<int>{0, 1, 2})) << "the seeds must reach every picture";
}

// Follows one show with a 0.25 s delay, sampled at 0.2 s (still hidden), 1.1 s (out and staying)
// and 1.9 s (gone again).
TEST_P(ShootTargetTypeTest, ShowTellsTheDelegateAtOnceThenSlidesOutWaitsAndSlidesBack) {
    ShootTarget* target = newTarget();
    target->appear(0.25f);
    // Checked before a single frame has run, so the report must come from appear itself and not
    // from the end of the delay.
    ASSERT_EQ(m_delegate.shown, std::vector<engine::Sprite*>{target});
    EXPECT_TRUE(m_delegate.shot.empty());

    // Still waiting out the delay.
    m_director.runSeconds(0.2);
    expectNear(target->getPosition(), kStart);
    EXPECT_EQ(target->getOpacity(), 0);

    // Out and opaque, staying.
    m_director.runSeconds(0.9);
    expectNear(target->getPosition(), kStart + GetParam().appearMove);
    EXPECT_EQ(target->getOpacity(), 255);
    EXPECT_EQ(target->getRoleStatus(), ShootTarget::kRoleStatusLive);
    EXPECT_EQ(hideSounds(), 0u);

    // Gone: dead, back behind its tree, invisible, with the rustle once.
    m_director.runSeconds(0.8);
    EXPECT_EQ(target->getRoleStatus(), ShootTarget::kRoleStatusDead);
    expectNear(target->getPosition(), kStart);
    EXPECT_EQ(target->getOpacity(), 0);
    EXPECT_EQ(hideSounds(), 1u);
    EXPECT_EQ(target->getParent(), m_scene) << "the owner drops it, not the target";
    EXPECT_EQ(m_delegate.shown.size(), 1u);
}

// The way back is a relative move, not a return to the start. A target with appearMove (121, 17)
// stopped halfway at (360.5, 408.5) ends at (239.5, 391.5), beyond its start at (300, 400).
TEST_P(ShootTargetTypeTest, HitDuringTheShowMovesBackByTheFullMoveFromWhereItStopped) {
    ShootTarget* target = newTarget();
    target->appear(0.f);
    m_director.runSeconds(0.4);
    const engine::Vec2 stopped = target->getPosition();
    // The stop must be well away from both ends. At the far end, the full move back would land on
    // the start, and the two behaviours could not be told apart.
    ASSERT_GT((stopped - kStart).length(), 10.f) << "the hit must come halfway out";
    ASSERT_GT((kStart + GetParam().appearMove - stopped).length(), 10.f);

    target->disAppear();
    EXPECT_EQ(target->getRoleStatus(), ShootTarget::kRoleStatusDead);
    // The local point (80, 80) is the middle of the 160 x 160 picture, so the refusal comes from
    // the target being dead and not from a miss.
    EXPECT_FALSE(target->isOnShoot(target->convertToWorldSpace(engine::Vec2(80.f, 80.f))));
    m_director.runSeconds(0.5);
    expectNear(target->getPosition(), stopped + GetParam().hideMove);
    EXPECT_EQ(target->getOpacity(), 0);

    // The interrupted show neither resumes nor disappears a second time.
    m_director.runSeconds(2.0);
    expectNear(target->getPosition(), stopped + GetParam().hideMove);
    EXPECT_EQ(hideSounds(), 1u);
}

TEST_P(ShootTargetTypeTest, HideSoundFollowsTheSoundSwitch) {
    // Flips the sound switch, after which the target must go without its sound.
    SoundUtil::getInstance()->changeMusic();
    ShootTarget* target = newTarget();
    target->disAppear();
    EXPECT_EQ(hideSounds(), 0u);
    m_env.settleSound();
}

INSTANTIATE_TEST_SUITE_P(BothTypes, ShootTargetTypeTest, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.type)); });

class ShootTargetUnknownTypeTest : public shoot_test::ShootTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShootTargetUnknownTypeTest, GivesNullWithALogLine) {
    EXPECT_EQ(ShootTarget::createWithType(static_cast<ETargetType>(GetParam())), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("ShootTarget: unknown target type " + std::to_string(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(OtherValues, ShootTargetUnknownTypeTest,
                         ::testing::Values(0, 101, 150, 199, 300, -100));

// The hit test: the 160 x 160 picture of a target at (200, 300) in a parent at (100, 50) covers
// world x 220..380, y 270..430.
struct HitCase {
    const char* name;
    engine::Vec2 world;
    bool hit;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class ShootTargetHitTest : public shoot_test::ShootTest, public ::testing::WithParamInterface<HitCase> {};

// Asks about the same point twice, before and after death, so a point that hit first must be
// refused the second time.
TEST_P(ShootTargetHitTest, HitsInsideThePictureWhileLive) {
    engine::Node* tree = engine::Node::create();
    tree->setPosition(100.f, 50.f);
    m_scene->addChild(tree);
    ShootTarget* target = ShootTarget::createWithType(kTargetTypePeekRight);
    ASSERT_NE(target, nullptr);
    // The world bounds used by the cases hold only for this picture size: the centre lies at 100 +
    // 200 = 300 in x, and half of 160 to each side gives 220..380.
    ASSERT_EQ(target->getContentSize(), engine::Size(160.f, 160.f));
    target->setPosition(200.f, 300.f);
    // Transparent, as behind its tree during the start delay: still hittable.
    target->setOpacity(0);
    tree->addChild(target, -10);

    EXPECT_EQ(target->isOnShoot(GetParam().world), GetParam().hit);
    target->setDead();
    EXPECT_FALSE(target->isOnShoot(GetParam().world)) << "a dead target is never hit";
}

// The edge cases sit one unit inside or outside the bounds. The last point, (130, 230), would be
// inside the picture in the parent's own coordinates, x 120..280 and y 220..380, so it catches a
// hit test that forgets to convert from world space.
INSTANTIATE_TEST_SUITE_P(Points, ShootTargetHitTest,
                         ::testing::Values(HitCase{"LowerLeft", engine::Vec2(221.f, 271.f), true},
                                           HitCase{"Centre", engine::Vec2(300.f, 350.f), true},
                                           HitCase{"UpperRight", engine::Vec2(379.f, 429.f), true},
                                           HitCase{"LeftOfIt", engine::Vec2(219.f, 350.f), false},
                                           HitCase{"RightOfIt", engine::Vec2(381.f, 350.f), false},
                                           HitCase{"Below", engine::Vec2(300.f, 269.f), false},
                                           HitCase{"Above", engine::Vec2(300.f, 431.f), false},
                                           HitCase{"ParentSpaceNotWorld", engine::Vec2(130.f, 230.f), false}),
                         [](const auto& info) { return std::string(info.param.name); });

using ShootTargetMissingPictureTest = shoot_test::ShootTestWithoutPack;

TEST_F(ShootTargetMissingPictureTest, GivesNullWithTheMissingName) {
    // Makes the draws repeatable. The log check uses only the common start of the picture names,
    // so it does not depend on which number this seed gives.
    srand48(7);
    EXPECT_EQ(ShootTarget::createWithType(kTargetTypePeekLeft), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("Content/FindDeer/animal_"));
}

}  // namespace
