/*
 * Checks the helpers that build sprites and menu items, measure a node and read the clock. The
 * picture tests share a fixture that puts one picture into a test environment, so any other name,
 * such as UI/none.png, is a file that cannot be loaded. The clock tests need no pictures: they set
 * the engine clock by hand and compare the signed milliseconds, the unsigned time and the photo
 * name, which all come from the same 32 bits.
 */
#include "Component/GridlarkHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "Component/Util.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "game/support/GameTestEnvironment.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

constexpr const char* kPicture = "UI/button.png";
// Tint expected on the pressed and disabled images; the normal image stays white.
const engine::Color3B kGrey(166, 166, 166);

class GridlarkHelperTest : public ::testing::Test {
protected:
    void SetUp() override { m_env.addPicture(kPicture); }

    vftest::HeadlessDirector m_director;
    vftest::GameTestEnvironment m_env;
};

TEST_F(GridlarkHelperTest, AddSpriteAddsThePictureWithItsOrderAndTag) {
    engine::Node* parent = engine::Node::create();
    engine::Sprite* sprite = GridlarkHelper::AddSprite(kPicture, parent, 7, 42);

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), parent);
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(parent->getChildByTag(42), sprite);
    EXPECT_EQ(sprite->getPictureName(), kPicture);
}

TEST_F(GridlarkHelperTest, AddSpriteOfAMissingPictureGivesNullAndLeavesTheParentAlone) {
    engine::Node* parent = engine::Node::create();
    EXPECT_EQ(GridlarkHelper::AddSprite("UI/none.png", parent, 0, 0), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(m_director.hasLogLine("UI/none.png"));
}

// Unlike a missing picture, a missing parent does not make the result null: the sprite still comes
// back and the problem shows only in the log.
TEST_F(GridlarkHelperTest, AddSpriteWithoutParentReturnsTheSpriteUnattached) {
    engine::Sprite* sprite = GridlarkHelper::AddSprite(kPicture, nullptr, 0, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("no parent"));
}

TEST_F(GridlarkHelperTest, NodeCentreIsHalfTheContentSizeAndZeroForNoNode) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(200, 90));
    // Position and scale must not enter the result: the centre stays (100, 45), not (300, 135) or
    // a point near (500, 500).
    node->setPosition(500, 500);
    node->setScale(3.f);

    EXPECT_EQ(GridlarkHelper::getNodeCenterLocal(node), engine::Vec2(100, 45));
    EXPECT_EQ(GridlarkHelper::getNodeCenterLocal(nullptr), engine::Vec2(0, 0));
}

TEST_F(GridlarkHelperTest, MenuItemShowsTheSamePictureGreyWhenPressedOrDisabled) {
    engine::MenuItemSprite* item = GridlarkHelper::menuItemSprite(kPicture);
    ASSERT_NE(item, nullptr);

    auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
    auto* disabled = dynamic_cast<engine::Sprite*>(item->getDisabledImage());
    // A failed cast gives null, so the test has to stop here before the pointers are used.
    ASSERT_TRUE(normal && selected && disabled);
    EXPECT_EQ(normal->getColor(), engine::Color3B::white());
    EXPECT_EQ(selected->getColor(), kGrey);
    EXPECT_EQ(disabled->getColor(), kGrey);
    // The picture name is the same on all three, so the grey is a tint and not a second picture.
    for (engine::Sprite* image : {normal, selected, disabled})
        EXPECT_EQ(image->getPictureName(), kPicture);
}

TEST_F(GridlarkHelperTest, MenuItemOfAMissingPictureIsNull) {
    EXPECT_EQ(GridlarkHelper::menuItemSprite("UI/none.png"), nullptr);
}

struct ClockCase {
    int64_t seconds;
    int64_t microseconds;
    // The low 32 bits of the millisecond count, read as signed.
    int32_t expected;
    const char* photo;  // the photo's file name then
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// ClockCase; failures then name the time instead of dumping bytes.
void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << c.seconds << " s " << c.microseconds << " us";
}

class GridlarkHelperClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(GridlarkHelperClockTest, MillisecondsOfTheEngineClockWrapAt32Bits) {
    engine::ManualClock clock(GetParam().seconds);
    // Part milliseconds are cut off, not rounded: 12 s and 345678 us give 12345, and 999 us give
    // 0.
    clock.advanceMicroseconds(GetParam().microseconds);

    EXPECT_EQ(GridlarkHelper::milliSecondNow(), GetParam().expected);
    EXPECT_EQ(Util::getCurrentTime(), static_cast<uint32_t>(GetParam().expected));
    EXPECT_EQ(Util::getPhotoFileName(), GetParam().photo);
}

// In the last row 1700000000123 ms less 395 turns of 4294967296 leaves 3487918203, the photo's
// number. That is above INT32_MAX, so the signed value is one turn lower, -807049093.
INSTANTIATE_TEST_SUITE_P(Times, GridlarkHelperClockTest,
                         ::testing::Values(ClockCase{0, 999, 0, "0.jpg"},
                                           ClockCase{12, 345678, 12345, "12345.jpg"},
                                           // the last value before the wrap
                                           ClockCase{2147483, 647999, INT32_MAX, "2147483647.jpg"},
                                           ClockCase{2147483, 648000, INT32_MIN, "2147483648.jpg"},
                                           // a full turn of 2^32 ms
                                           ClockCase{4294967, 296000, 0, "0.jpg"},
                                           ClockCase{1700000000, 123456, -807049093, "3487918203.jpg"}));

}  // namespace
