/*
 * Plays the two-picture cheer loop in simulated time and checks which picture shows at chosen
 * moments. It also covers restarting the loop, a picture that cannot be found, and dragging the
 * child like other movable items. The checks avoid the moments of change, so small timing shifts
 * do not matter.
 */
#include "DressUp/CheerChild.h"

#include <gtest/gtest.h>

#include "engine/actions/RepeatForever.h"
#include "game/dress/DressTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kPicture = "Content/dress/model/1.png";
// The tests pass just kPicture to create(), so the child works out this name itself: "1.png"
// becomes "1_1.png". Both pictures have to be in the pack.
constexpr const char* kPartner = "Content/dress/model/1_1.png";

class CheerChildTest : public vftest::DressTest {
protected:
    CheerChild* addChild() {
        m_env.addPicture(kPicture);
        m_env.addPicture(kPartner);
        CheerChild* child = CheerChild::create(kPicture);
        m_scene->addChild(child);
        return child;
    }
};

TEST_F(CheerChildTest, LoopsWithItsPartnerPictureAndPutsItsOwnBackEachPass) {
    CheerChild* child = addChild();
    child->startCheerAnimation();
    ASSERT_NE(dynamic_cast<engine::RepeatForever*>(child->getActionByTag(CheerChild::kCheerActionTag)),
              nullptr);

    // The times add up over the test: 0.2 s is in the first frame, 0.55 s in the second, 0.85 s in
    // the first frame of the next pass.
    m_director.runSeconds(0.2);
    EXPECT_EQ(child->getPictureName(), kPicture);
    m_director.runSeconds(0.35);  // 0.55 s: second frame
    EXPECT_EQ(child->getPictureName(), kPartner);
    m_director.runSeconds(0.3);  // 0.85 s: the second pass starts on the own picture
    EXPECT_EQ(child->getPictureName(), kPicture);
    m_director.runSeconds(0.35);  // 1.2 s
    EXPECT_EQ(child->getPictureName(), kPartner);
}

TEST_F(CheerChildTest, RestartingDoesNotStackASecondLoop) {
    CheerChild* child = addChild();
    child->startCheerAnimation();
    m_director.runSeconds(0.5);
    ASSERT_EQ(child->getPictureName(), kPartner);

    child->startCheerAnimation();
    child->startCheerAnimation();
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // The stopped loop put the own picture back, and the new one starts from the beginning.
    EXPECT_EQ(child->getPictureName(), kPicture);
    // 0.2 s and then 0.5 s after the restart. Had the old loop gone on from its 0.5 s, the timing
    // would be different.
    m_director.runSeconds(0.2);
    EXPECT_EQ(child->getPictureName(), kPicture);
    m_director.runSeconds(0.3);
    EXPECT_EQ(child->getPictureName(), kPartner);
}

TEST_F(CheerChildTest, AMissingPictureGivesNoChild) {
    EXPECT_EQ(CheerChild::create("Content/dress/model/9.png"), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("Content/dress/model/9.png"));
}

TEST_F(CheerChildTest, IsAMovableItemThatStartsUntouchable) {
    CheerChild* child = addChild();
    EXPECT_STREQ(child->getClassName(), "CheerChild");
    EXPECT_FALSE(child->getTouchable());
    child->setTouchable(true);
    child->setPosition(100, 100);
    m_director.touchDown({100, 100});
    m_director.touchMove({120, 100});
    EXPECT_EQ(child->getPosition(), engine::Vec2(120, 100));
}

}  // namespace
