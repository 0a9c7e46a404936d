/*
 * Checks a menu item that holds other items as its states, shows one at a time and moves to the
 * next when activated. A tap goes from the headless touch input through a menu to the toggle,
 * which changes state and then runs the callback; setting the index from code changes the state
 * without it. Tests that use the fixture's items call addToggle first, because the pointers are
 * null until then. The callback records each index it sees, which shows how often it ran and in
 * what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "support/EnginePrinters.h"

namespace {

using engine::MenuItem;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using widgettest::makeImage;
using widgettest::Vec2;

constexpr Vec2 kCentre(512, 384);

class MenuItemToggleTest : public widgettest::WidgetTest {
protected:
    // A sound switch: "on" (100x50) and "off" (60x30), in a menu at the centre of the screen.
    void addToggle() {
        on = MenuItemSprite::create(makeImage(100, 50), makeImage(100, 50));
        off = MenuItemSprite::create(makeImage(60, 30), makeImage(60, 30));
        toggle = MenuItemToggle::createWithCallback(
            [this](engine::Ref* sender) {
                // The sender is the toggle itself, not the state item that was showing under the
                // finger.
                EXPECT_EQ(sender, toggle);
                // Read inside the callback, so the list shows the state the callback finds, not
                // the one left after the tap.
                indexSeen.push_back(toggle->getSelectedIndex());
            },
            {on, off});
        ASSERT_NE(toggle, nullptr);
        scene->addChild(engine::Menu::create({toggle}));
    }

    MenuItemSprite* on = nullptr;
    MenuItemSprite* off = nullptr;
    MenuItemToggle* toggle = nullptr;
    std::vector<unsigned int> indexSeen;
};

TEST_F(MenuItemToggleTest, TapMovesToTheNextStateBeforeTheCallbackRuns) {
    addToggle();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    headless.tap(kCentre);
    EXPECT_EQ(indexSeen, (std::vector<unsigned int>{1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    headless.tap(kCentre);
    // With two states the index wraps: the first tap goes from 0 to 1, the second from 1 back to
    // 0.
    EXPECT_EQ(indexSeen, (std::vector<unsigned int>{1, 0}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
}

TEST_F(MenuItemToggleTest, ShowsOnlyTheCurrentStateAndTakesItsSize) {
    addToggle();
    toggle->setSelectedIndex(1);
    ASSERT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(toggle->getChildren()[0], off);
    // The other state is detached, not just hidden, and can still be shown again later.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(60, 30));
    // The state is centred in the toggle, which has taken its size: 60/2 = 30 and 30/2 = 15.
    EXPECT_EQ(off->getPosition(), Vec2(30, 15));
}

TEST_F(MenuItemToggleTest, SettingTheStateFromCodeDoesNotCallTheCallback) {
    addToggle();
    toggle->setSelectedIndex(1);
    toggle->setSelectedIndex(0);
    EXPECT_TRUE(indexSeen.empty());
    // The two states have indexes 0 and 1, so 2 is the first one out of range; it is logged and
    // the index stays.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(headless.hasLogLine("2 is out of range"));
}

TEST_F(MenuItemToggleTest, PressedLookFollowsTheCurrentState) {
    addToggle();
    headless.touchDown(kCentre);
    EXPECT_TRUE(on->isSelected());
    EXPECT_TRUE(on->getSelectedImage()->isVisible());
    headless.touchUp(kCentre);
    EXPECT_FALSE(on->isSelected());
    // The release has also moved the toggle on to "off", which must not inherit the pressed look.
    EXPECT_FALSE(off->isSelected());
}

TEST_F(MenuItemToggleTest, DisabledToggleNeitherFlipsNorCalls) {
    addToggle();
    toggle->setEnabled(false);
    EXPECT_FALSE(on->isEnabled());
    // Called directly, past the menu, so it is the toggle's own enabled check that has to stop it.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(indexSeen.empty());
}

TEST_F(MenuItemToggleTest, NullItemsAreSkippedAndNoItemsGiveNull) {
    MenuItem* only = MenuItem::create();
    auto* single = MenuItemToggle::createWithCallback(nullptr, {nullptr, only});
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getSubItems().size(), 1u);
    EXPECT_EQ(MenuItemToggle::createWithCallback(nullptr, {nullptr}), nullptr);
    EXPECT_EQ(MenuItemToggle::createWithCallback(nullptr, {}), nullptr);
    EXPECT_EQ(headless.countLogLines("MenuItemToggle: skipping a null item"), 2u);
    // A list holding just a null ends up as empty as {} does, so both failed calls log this line.
    EXPECT_EQ(headless.countLogLines("MenuItemToggle: no items"), 2u);
}

}  // namespace
