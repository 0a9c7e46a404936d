/*
 * Checks how a menu turns touches into item callbacks: which touches it claims, how the selection
 * follows the finger and when an item fires. Touches enter through the headless driver and reach
 * the menu or a probe layer in priority order; both write to one journal, so its contents show who
 * received a touch and in what order. Tests build the menu and any probe first, then play downs,
 * moves and ups. The remaining tests cover a menu removed during a press or callback, null items,
 * layout, and colour and opacity passed down to the images.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "support/EnginePrinters.h"

namespace {

using engine::Menu;
using engine::MenuItemSprite;
using widgettest::Journal;
using widgettest::makeImage;
using widgettest::ProbeLayer;
using widgettest::Vec2;

// The menu starts at the centre of the 1024x768 design area; items are 100x50 around their position.
constexpr Vec2 kCentre(512, 384);
constexpr Vec2 kOnA = kCentre;                   // item "A" at (0, 0)
constexpr Vec2 kOnB(512 + 200, 384);             // item "B" at (200, 0)
// This is (612, 484). "A" spans x 462 to 562 and "B" x 662 to 762, both with y 359 to 409, so the
// point misses them on both axes.
constexpr Vec2 kOffItems(512 + 100, 384 + 100);  // on neither

class MenuTest : public widgettest::WidgetTest {
protected:
    // The name is captured by value, because the callback runs long after the argument is gone.
    // All three images are given, so each state has one of its own.
    MenuItemSprite* makeItem(const std::string& name, const Vec2& position) {
        auto* item =
            MenuItemSprite::create(makeImage(100, 50), makeImage(100, 50), makeImage(100, 50),
                                   [this, name](engine::Ref*) { journal.push_back(name + ".fired"); });
        item->setPosition(position);
        return item;
    }
    void addMenu() {
        a = makeItem("A", Vec2(0, 0));
        b = makeItem("B", Vec2(200, 0));
        menu = Menu::create({a, b});
        scene->addChild(menu);
    }
    // Priority 0 comes after the menu's default, so the probe hears a touch in the menu's area
    // only when the menu leaves it unclaimed.
    void addProbeBelow() { scene->addChild(ProbeLayer::create(journal, 0)); }

    Menu* menu = nullptr;
    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
};

// A finger's path: where it goes down, where it moves, where it lifts.
struct PressCase {
    const char* name;
    // The first point is the touch down, the last is the release, and those between are moves. It
    // must not be empty; two points make a press without a move.
    std::vector<Vec2> path;
    Journal fired;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuPressTest : public MenuTest, public testing::WithParamInterface<PressCase> {};

TEST_P(MenuPressTest, ItemFiresOnlyWhenReleasedOverTheSelectedItem) {
    addMenu();
    const auto& path = GetParam().path;
    headless.touchDown(path.front());
    // Writing i + 1 < size keeps the last point for the release and avoids subtracting from an
    // unsigned size. Two points give no moves, four give two.
    for (size_t i = 1; i + 1 < path.size(); ++i)
        headless.touchMove(path[i]);
    headless.touchUp(path.back());
    EXPECT_EQ(journal, GetParam().fired);
    // However the press ended, neither item may keep its pressed look.
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
}

// TapOnItemEdge hits the corner (562, 409) of "A", so the border counts as inside.
// SlidToAnotherItem shows that the selection moves with a claimed finger, while
// BeganOutsideAndSlidOn shows that a finger not claimed at its start cannot pick up an item later.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuPressTest,
    testing::Values(PressCase{"TapOnItem", {kOnA, kOnA}, {"A.fired"}},
                    PressCase{"TapOnItemEdge", {kCentre + Vec2(50, 25), kCentre + Vec2(50, 25)}, {"A.fired"}},
                    PressCase{"ReleasedOutside", {kOnA, kOffItems}, {}},
                    PressCase{"MovedOffAndReleasedOutside", {kOnA, kOffItems, kOffItems}, {}},
                    PressCase{"MovedOffAndBackOn", {kOnA, kOffItems, kOnA + Vec2(10, 0), kOnA}, {"A.fired"}},
                    PressCase{"SlidToAnotherItem", {kOnA, kOnB, kOnB}, {"B.fired"}},
                    PressCase{"BeganOutsideAndSlidOn", {kOffItems, kOnA, kOnA}, {}}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(MenuTest, PressedItemShowsItsSelectedImageWhileTheFingerIsOnIt) {
    addMenu();
    headless.touchDown(kOnA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());

    // Moving off drops the selection but not the claim on the touch, which is why moving back
    // selects the item again.
    headless.touchMove(kOffItems);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_FALSE(a->getSelectedImage()->isVisible());

    headless.touchMove(kOnA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());

    headless.touchUp(kOnA);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ClaimedTouchIsSwallowedAndOthersPassToLayersBelow) {
    addMenu();
    addProbeBelow();
    headless.tap(kOnA);
    // The absence of any probe entry is what proves that the menu swallowed the touch.
    EXPECT_EQ(journal, (Journal{"A.fired"}));

    journal.clear();
    headless.tap(kOffItems);
    EXPECT_EQ(journal, (Journal{"probe.began", "probe.ended"}));
}

// Each case spoils the menu in one way; the tap on "A" must then fall through to the layer below.
struct ClaimsNothingCase {
    const char* name;
    // Runs once the scene is complete and just before the tap. The holder is the menu's parent,
    // there so that a case can hide an ancestor.
    std::function<void(Menu*, MenuItemSprite*, engine::Node* holder)> spoil;
    // Ten units off the centre on both axes: inside an unspoiled item, yet clear of the line that
    // a flattened one shrinks to. Cases that tap on that line set kOnA instead.
    Vec2 tapAt = kOnA + Vec2(10, 10);
};

void PrintTo(const ClaimsNothingCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuClaimsNothingTest : public MenuTest, public testing::WithParamInterface<ClaimsNothingCase> {};

TEST_P(MenuClaimsNothingTest, TapFallsThroughToTheLayerBelow) {
    auto* holder = engine::Node::create();
    scene->addChild(holder);
    a = makeItem("A", Vec2(0, 0));
    menu = Menu::create({a});
    holder->addChild(menu);
    addProbeBelow();
    GetParam().spoil(menu, a, holder);

    headless.tap(GetParam().tapAt);
    EXPECT_EQ(journal, (Journal{"probe.began", "probe.ended"}));
    EXPECT_FALSE(a->isSelected());
}

// Apart from the flat and thin items, each case switches off a single flag on the item, the menu
// or the holder. A scale with a zero factor cannot be inverted, so a touch has no definite point
// in the item's own space, and the item must refuse it even on the line itself. With (30, 0) the
// item is 3000 wide and 0 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuClaimsNothingTest,
    testing::Values(
        ClaimsNothingCase{"DisabledItem",
                          [](Menu*, MenuItemSprite* item, engine::Node*) { item->setEnabled(false); }},
        ClaimsNothingCase{"HiddenItem",
                          [](Menu*, MenuItemSprite* item, engine::Node*) { item->setVisible(false); }},
        ClaimsNothingCase{"HiddenMenu",
                          [](Menu* m, MenuItemSprite*, engine::Node*) { m->setVisible(false); }},
        ClaimsNothingCase{"HiddenAncestor",
                          [](Menu*, MenuItemSprite*, engine::Node* holder) { holder->setVisible(false); }},
        ClaimsNothingCase{"DisabledMenu",
                          [](Menu* m, MenuItemSprite*, engine::Node*) { m->setEnabled(false); }},
        ClaimsNothingCase{"TouchesOff",
                          [](Menu* m, MenuItemSprite*, engine::Node*) { m->setTouchEnabled(false); }},
        ClaimsNothingCase{"ItemScaledFlat",
                          [](Menu*, MenuItemSprite* item, engine::Node*) { item->setScale(30.f, 0.f); }},
        // A button that grows in from a line must not take a finger on that very line.
        ClaimsNothingCase{"ItemScaledFlatTappedOnItsLine",
                          [](Menu*, MenuItemSprite* item, engine::Node*) { item->setScale(30.f, 0.f); },
                          kOnA},
        ClaimsNothingCase{"ItemScaledThinTappedOnItsLine",
                          [](Menu*, MenuItemSprite* item, engine::Node*) { item->setScale(0.f, 1.f); },
                          kOnA}),
    [](const testing::TestParamInfo<ClaimsNothingCase>& info) { return info.param.name; });

TEST_F(MenuTest, ChangingThePriorityReordersTheMenuAgainstAnotherHandler) {
    addMenu();
    // Lower numbers are asked first. At -200 the probe comes ahead of the menu's default and
    // claims the tap before "A" can.
    scene->addChild(ProbeLayer::create(journal, -200));
    EXPECT_EQ(menu->getTouchPriority(), Menu::kDefaultTouchPriority);
    headless.tap(kOnA);
    EXPECT_EQ(journal, (Journal{"probe.began", "probe.ended"}));

    journal.clear();
    // Set while the menu is already on stage, so the change must reach its existing registration:
    // -300 now comes before the probe's -200.
    menu->setTouchPriority(-300);
    headless.tap(kOnA);
    EXPECT_EQ(journal, (Journal{"A.fired"}));
}

TEST_F(MenuTest, TouchesForwardedByAParentWorkWhileItsOwnRegistrationIsOff) {
    addMenu();
    // This removes the menu from the dispatcher but leaves its handlers working, so that a parent
    // can call them itself.
    menu->setTouchEnabled(false);
    EXPECT_FALSE(headless.director()->getTouchDispatcher()->hasDelegate(menu));
    headless.tap(kOnA);
    EXPECT_TRUE(journal.empty());

    engine::Touch outside(7, kOffItems);
    // Returning false leaves no press behind, so the next touch can begin with the same id.
    EXPECT_FALSE(menu->onTouchBegan(&outside));
    engine::Touch touch(7, kOnA);
    ASSERT_TRUE(menu->onTouchBegan(&touch));
    EXPECT_TRUE(a->isSelected());
    // Five units away is still on "A", so the release fires it.
    touch.moveTo(kOnA + Vec2(5, 5));
    menu->onTouchMoved(&touch);
    menu->onTouchEnded(&touch);
    EXPECT_EQ(journal, (Journal{"A.fired"}));
}

TEST_F(MenuTest, CancelledTouchUnselectsAndFiresNothing) {
    addMenu();
    headless.touchDown(kOnA);
    // Cancelled right on the item, where an ordinary release would have fired it.
    headless.touchCancel(kOnA);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuTest, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    addMenu();
    headless.touchDown(kOnA, 0);
    headless.touchDown(kOnB, 1);
    EXPECT_FALSE(b->isSelected());
    // Lifting the ignored finger must neither fire "B" nor end the press that the first finger
    // holds on "A".
    headless.touchUp(kOnB, 1);
    EXPECT_TRUE(journal.empty());
    headless.touchUp(kOnA, 0);
    EXPECT_EQ(journal, (Journal{"A.fired"}));
}

TEST_F(MenuTest, TouchThatEndedUnseenDoesNotLockTheMenu) {
    addMenu();
    engine::TouchDispatcher* dispatcher = headless.director()->getTouchDispatcher();
    headless.touchDown(kOnA);
    // With dispatching off, the release never reaches the menu, which still takes "A" as pressed.
    // The next touch down has to drop that stale press and start its own.
    dispatcher->setDispatchEvents(false);
    headless.touchUp(kOnA);
    dispatcher->setDispatchEvents(true);
    EXPECT_TRUE(journal.empty());
    headless.tap(kOnB);
    EXPECT_EQ(journal, (Journal{"B.fired"}));
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuFromTheSceneIsSafe) {
    addMenu();
    a->setCallback([this](engine::Ref* sender) {
        journal.push_back(sender == a ? "A.fired" : "wrong sender");
        // Runs in the middle of the menu's own touch handling, so the menu and the item must stay
        // alive until the callback has returned.
        menu->removeFromParent();
    });
    headless.tap(kOnA);
    EXPECT_EQ(journal, (Journal{"A.fired"}));
    EXPECT_TRUE(scene->getChildren().empty());
    headless.runFrames(2);  // the autorelease pool has let the menu go
    // The menu and its items may be gone by now, so from here on the test uses just the scene and
    // the journal.
    addProbeBelow();
    headless.tap(kOnA);
    EXPECT_EQ(journal, (Journal{"A.fired", "probe.began", "probe.ended"}));
}

TEST_F(MenuTest, LeavingTheStageMidPressUnselectsAndFiresNothing) {
    addMenu();
    // Removing the menu drops the scene's hold on it. This reference keeps it alive until it is
    // added again, and is balanced by the release below.
    menu->retain();
    headless.touchDown(kOnA);
    menu->removeFromParent();
    // Leaving the stage clears the press at once, so the later release finds nothing to fire.
    EXPECT_FALSE(a->isSelected());
    headless.touchUp(kOnA);
    EXPECT_TRUE(journal.empty());

    scene->addChild(menu);
    // Released only after addChild, once the scene holds the menu again.
    menu->release();
    headless.tap(kOnA);
    EXPECT_EQ(journal, (Journal{"A.fired"}));
}

TEST_F(MenuTest, NullItemsAreLoggedAndSkipped) {
    auto* item = MenuItemSprite::create(makeImage(10, 10), nullptr);
    menu = Menu::create({nullptr, item, nullptr});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(headless.countLogLines("Menu: skipping a null item"), 2u);
}

TEST_F(MenuTest, AlignsItemsInARowOrAColumnAroundItsOrigin) {
    auto* first = MenuItemSprite::create(makeImage(100, 20), nullptr);
    auto* second = MenuItemSprite::create(makeImage(60, 30), nullptr);
    auto* third = MenuItemSprite::create(makeImage(40, 40), nullptr);
    menu = Menu::createWithArray({first, second, third});

    // The row starts at -150. The centres are -150 + 50 = -100, then -150 + 100 + 50 + 30 = 30,
    // then 150 - 20 = 130.
    menu->alignItemsHorizontallyWithPadding(50);
    // 100 + 50 + 60 + 50 + 40 = 300 wide, centred on 0.
    EXPECT_EQ(first->getPosition(), Vec2(-100, 0));
    EXPECT_EQ(second->getPosition(), Vec2(30, 0));
    EXPECT_EQ(third->getPosition(), Vec2(130, 0));

    // The column starts at the top, 50, with a default gap of 5. The centres are 50 - 10 = 40,
    // then 50 - 20 - 5 - 15 = 10, then -50 + 20 = -30; x returns to 0.
    menu->alignItemsVertically();
    // 20 + 5 + 30 + 5 + 40 = 100 high, first on top.
    EXPECT_EQ(first->getPosition(), Vec2(0, 40));
    EXPECT_EQ(second->getPosition(), Vec2(0, 10));
    EXPECT_EQ(third->getPosition(), Vec2(0, -30));
}

TEST_F(MenuTest, OpacityAndColourCascadeThroughItemsToTheirImages) {
    addMenu();
    menu->setOpacity(100);
    menu->setColor(engine::Color3B(255, 0, 0));
    // Read two levels below the menu. The selected image of "B" is checked too, because a hidden
    // image must also take on the colour before it is first shown.
    EXPECT_EQ(a->getNormalImage()->getDisplayedOpacity(), 100);
    EXPECT_EQ(b->getSelectedImage()->getDisplayedColor(), engine::Color3B(255, 0, 0));
}

}  // namespace
