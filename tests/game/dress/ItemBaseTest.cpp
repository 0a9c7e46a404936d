/*
 * Checks what all dress-up items share: the outline used for hits, who gets a touch, and when an
 * item listens at all. MovableItem stands in as the concrete type, and a recording delegate turns
 * notifications into texts of event and touch id. A touch goes to handlers in order of priority,
 * smaller numbers first, and a touchable item that is hit keeps it from those behind. Several
 * tests press more than once without lifting, so they give each press its own id.
 */
#include "DressUp/ItemBase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DressUp/MovableItem.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "game/dress/DressTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kPicture = "Content/dress/extras/1.png";  // 32 x 32 in the test pack

class ItemBaseTest : public vftest::DressTest {
protected:
    void SetUp() override {
        vftest::DressTest::SetUp();
        m_env.addPicture(kPicture);
    }

    // A touchable item with its lower-left corner at world (0, 0) unless moved.
    MovableItem* addItem() {
        MovableItem* item = MovableItem::create(kPicture);
        item->setTouchable(true);
        item->addItemTouchDelegate(&m_delegate);
        // The position is that of the centre, so a 32 x 32 item at (16, 16) covers 0 to 32 on both
        // axes.
        item->setPosition(16, 16);
        m_scene->addChild(item);
        return item;
    }

    vftest::RecordingItemDelegate m_delegate;
};

TEST_F(ItemBaseTest, OutlineIsTheContentRectangleInWorldCoordinates) {
    MovableItem* item = addItem();
    item->setPosition(100, 50);
    item->setScale(2.f);
    const Polygon outline = item->getPolygon();
    ASSERT_EQ(outline.getVecNum(), 4u);
    // Corners run counter-clockwise from the lower left. At scale 2 the item is 64 wide, so its
    // half size is 32 and the first corner is (100 - 32, 50 - 32) = (68, 18).
    EXPECT_EQ(outline.getVectAt(0), engine::Vec2(68, 18));
    EXPECT_EQ(outline.getVectAt(1), engine::Vec2(132, 18));
    EXPECT_EQ(outline.getVectAt(2), engine::Vec2(132, 82));
    EXPECT_EQ(outline.getVectAt(3), engine::Vec2(68, 82));
}

struct HitCase {
    const char* name;
    engine::Vec2 touch;
    bool claimed;
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class ItemBaseEdgeTest : public ItemBaseTest, public ::testing::WithParamInterface<HitCase> {};

// With half-open edges, two items placed side by side never both contain a point on their shared
// border.
TEST_P(ItemBaseEdgeTest, LeftAndBottomEdgesHitRightAndTopEdgesMiss) {
    addItem();
    m_director.touchDown(GetParam().touch);
    EXPECT_EQ(m_delegate.events,
              GetParam().claimed ? std::vector<std::string>{"began 0"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Unturned, ItemBaseEdgeTest,
    ::testing::Values(HitCase{"lowerLeftCorner", {0, 0}, true}, HitCase{"leftEdge", {0, 20}, true},
                      HitCase{"bottomEdge", {20, 0}, true},
                      HitCase{"justInsideUpperRight", {31.99f, 31.99f}, true},
                      HitCase{"rightEdge", {32, 20}, false}, HitCase{"topEdge", {20, 32}, false},
                      HitCase{"leftOfItem", {-0.01f, 20}, false}, HitCase{"belowItem", {20, -0.01f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses the fixture and case type of the edge tests, but turns the item before the touch.
class ItemBaseTurnedTest : public ItemBaseTest, public ::testing::WithParamInterface<HitCase> {};

// Turned by 45 degrees about its centre (100, 100): a diamond reaching 22.6 units along each axis.
TEST_P(ItemBaseTurnedTest, IsHitInsideItsTurnedRectangleNotItsBoundingBox) {
    MovableItem* item = addItem();
    item->setPosition(100, 100);
    item->setRotation(45.f);
    m_director.touchDown(GetParam().touch);
    EXPECT_EQ(m_delegate.events.size(), GetParam().claimed ? 1u : 0u);
}

// The half diagonal is 16 * 1.414 = 22.6, and a point is inside while its x and y distances from
// the centre add up to less. (121, 100) gives 21 and hits; (118, 118) gives 36 and misses,
// although the bounding box reaches to 122.6 on both axes.
INSTANTIATE_TEST_SUITE_P(Turned, ItemBaseTurnedTest,
                         ::testing::Values(HitCase{"rightTip", {121, 100}, true},
                                           HitCase{"topTip", {100, 121}, true},
                                           HitCase{"boxUpperRightCorner", {118, 118}, false},
                                           HitCase{"boxLowerLeftCorner", {82, 82}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemBaseTest, AStretchedItemIsHitInsideItsStretchedRectangleOnly) {
    MovableItem* item = addItem();
    item->setPosition(100, 100);
    item->setScale(2.f, 0.5f);  // 64 x 16 about the centre
    // The item now spans 68 to 132 across and 92 to 108 up. x = 130 hits thanks to the wider side,
    // while y = 110 misses, although the unscaled item would reach to 116.
    m_director.touchDown({130, 100}, 1);
    m_director.touchDown({100, 110}, 2);
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"began 1"});
}

TEST_F(ItemBaseTest, AnItemAtScaleZeroCannotBeHit) {
    MovableItem* item = addItem();
    item->setPosition(100, 100);
    item->setScale(0.f);
    // Touches the exact centre, the one point that the collapsed outline still shares with the
    // item.
    m_director.touchDown({100, 100});
    EXPECT_TRUE(m_delegate.events.empty());
}

TEST_F(ItemBaseTest, ANonTouchableItemPassesTheTouchOnAndATouchableOneSwallowsIt) {
    // Priority 10 puts the layer behind the item, so its count tells whether the item let a touch
    // through.
    vftest::CountingLayer* behind = vftest::CountingLayer::create(10);
    m_scene->addChild(behind);
    MovableItem* item = addItem();

    item->setTouchable(false);
    m_director.touchDown({10, 10}, 1);
    EXPECT_EQ(behind->began, 1);
    EXPECT_TRUE(m_delegate.events.empty());

    item->setTouchable(true);
    m_director.touchDown({10, 10}, 2);
    // Still 1 from the first touch: the item claimed the second and the layer never saw it.
    EXPECT_EQ(behind->began, 1);
    EXPECT_EQ(m_delegate.events, std::vector<std::string>{"began 2"});
}

TEST_F(ItemBaseTest, ADelegateAddedTwiceIsToldOncePerEvent) {
    MovableItem* item = addItem();
    // addItem() has already added this delegate, so this is the repeated call. Without the
    // duplicate check each event would appear twice in the list.
    item->addItemTouchDelegate(&m_delegate);
    vftest::RecordingItemDelegate second;
    item->addItemTouchDelegate(&second);
    m_director.touchDown({10, 10});
    m_director.touchMove({12, 10});
    m_director.touchUp({12, 10});
    const std::vector<std::string> expected{"began 0", "moved 0", "ended 0"};
    EXPECT_EQ(m_delegate.events, expected);
    EXPECT_EQ(second.events, expected);
}

TEST_F(ItemBaseTest, TouchesOnlyWhileOnTheStage) {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    MovableItem* item = MovableItem::create(kPicture);
    // The test holds its own reference, because removeFromParent() gives up the one held by the
    // scene and the item is still used afterwards. The release() at the end balances it.
    item->retain();
    item->setTouchable(true);
    item->addItemTouchDelegate(&m_delegate);
    item->setPosition(16, 16);
    // Being touchable is not enough: the item registers with the dispatcher when it enters the
    // running scene and unregisters when it leaves.
    EXPECT_FALSE(dispatcher->hasDelegate(item));

    m_scene->addChild(item);
    EXPECT_TRUE(dispatcher->hasDelegate(item));
    item->removeFromParent();
    EXPECT_FALSE(dispatcher->hasDelegate(item));
    m_director.touchDown({10, 10});
    EXPECT_TRUE(m_delegate.events.empty());
    item->release();
}

// Two items over the same spot: the one ahead in priority takes the touch and swallows it.
TEST_F(ItemBaseTest, APriorityChangeAppliesAtOnceWhileRegisteredAndAtRegistrationOtherwise) {
    vftest::RecordingItemDelegate first;
    vftest::RecordingItemDelegate second;
    MovableItem* a = addItem();
    a->addItemTouchDelegate(&first);
    MovableItem* b = MovableItem::create(kPicture);
    b->setTouchable(true);
    b->addItemTouchDelegate(&second);
    b->setPosition(16, 16);
    // The item only stores the value for now and uses it when addChild() below makes it register.
    b->setTouchPriority(-5);  // not registered yet
    EXPECT_EQ(b->getTouchPriority(), -5);
    m_scene->addChild(b);

    m_director.touchDown({10, 10}, 1);
    b->setTouchPriority(5);  // registered: moves behind a at once
    m_director.touchDown({10, 10}, 2);

    // Item a keeps its default priority, which lies between -5 and 5. So b wins the first touch at
    // -5 and a the second, once b has moved to 5.
    EXPECT_EQ(second.events, std::vector<std::string>{"began 1"});
    EXPECT_EQ(first.events, std::vector<std::string>{"began 2"});
}

}  // namespace
