/*
 * Checks a menu item built from up to three child images, of which one shows for each mix of
 * enabled and pressed state. A table of cases covers that choice, and plain tests cover the item's
 * geometry, replaced images, refused images and an image detached by other code. State is set by
 * calling setEnabled and selected directly, so no touches or menu are involved. The base fixture
 * supplies the scene, the frames and the captured log.
 */
#include <gtest/gtest.h>

#include <ostream>
#include "WidgetTestSupport.h"
#include "engine/nodes/MenuItemSprite.h"
#include "support/EnginePrinters.h"

namespace {

using engine::MenuItemSprite;
using widgettest::makeImage;
using widgettest::Vec2;

class MenuItemSpriteTest : public widgettest::WidgetTest {};

// Which image shows for a state, with or without the optional images.
struct ImageCase {
    const char* name;
    bool withSelected;
    bool withDisabled;
    bool enabled;
    bool selected;
    char shown;  // 'n'ormal, 's'elected or 'd'isabled
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuItemSpriteImageTest : public MenuItemSpriteTest, public testing::WithParamInterface<ImageCase> {};

TEST_P(MenuItemSpriteImageTest, ShowsExactlyTheImageOfItsState) {
    const ImageCase& c = GetParam();
    engine::Node* normal = makeImage(80, 40);
    engine::Node* selected = c.withSelected ? makeImage(80, 40) : nullptr;
    engine::Node* disabled = c.withDisabled ? makeImage(80, 40) : nullptr;
    auto* item = MenuItemSprite::create(normal, selected, disabled);
    ASSERT_NE(item, nullptr);
    item->setEnabled(c.enabled);
    // Comes after setEnabled, so DisabledWhilePressed presses an item that is already disabled and
    // must still show its disabled image.
    if (c.selected) item->selected();

    EXPECT_EQ(normal->isVisible(), c.shown == 'n');
    if (selected) {
        EXPECT_EQ(selected->isVisible(), c.shown == 's');
    }
    if (disabled) {
        EXPECT_EQ(disabled->isVisible(), c.shown == 'd');
    }
}

// The disabled state wins over the pressed one, and a state without its own image falls back to
// the normal image, as in PressedWithoutSelectedImage.
INSTANTIATE_TEST_SUITE_P(
    States, MenuItemSpriteImageTest,
    testing::Values(ImageCase{"Idle", true, true, true, false, 'n'},
                    ImageCase{"Pressed", true, true, true, true, 's'},
                    ImageCase{"PressedWithoutSelectedImage", false, true, true, true, 'n'},
                    ImageCase{"Disabled", true, true, false, false, 'd'},
                    ImageCase{"DisabledWhilePressed", true, true, false, true, 'd'},
                    ImageCase{"DisabledWithoutDisabledImage", true, false, false, false, 'n'}),
    [](const testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

TEST_F(MenuItemSpriteTest, IsAsLargeAsItsNormalImageAndCentredOnItsPosition) {
    // The selected image is deliberately smaller: the 80x40 size expected below can come from the
    // normal image alone.
    auto* item = MenuItemSprite::create(makeImage(80, 40), makeImage(10, 10));
    item->setPosition(Vec2(100, 100));
    EXPECT_EQ(item->getContentSize(), engine::Size(80, 40));
    // Centred on (100, 100): the left edge is 100 - 80/2 = 60 and the bottom is 100 - 40/2 = 80.
    EXPECT_EQ(item->rect(), engine::Rect(60, 80, 80, 40));
    EXPECT_EQ(item->getNormalImage()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(MenuItemSpriteTest, ReplacingAnImageSwapsTheChildAndFollowsTheNewSize) {
    engine::Node* oldNormal = makeImage(80, 40);
    auto* item = MenuItemSprite::create(oldNormal, makeImage(80, 40));
    engine::Node* newNormal = makeImage(120, 60);
    item->setSelectedImage(makeImage(120, 60));
    item->setNormalImage(newNormal);
    EXPECT_EQ(item->getNormalImage(), newNormal);
    EXPECT_EQ(newNormal->getParent(), item);
    EXPECT_EQ(oldNormal->getParent(), nullptr);
    // Both old images must have left, or the count would be above two.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(item->getContentSize(), engine::Size(120, 60));

    // Null is accepted for the selected image: its child goes away, and a press then keeps showing
    // the normal image.
    item->setSelectedImage(nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    item->selected();
    EXPECT_TRUE(newNormal->isVisible());
}

TEST_F(MenuItemSpriteTest, BadImagesAreLoggedAndRefused) {
    EXPECT_EQ(MenuItemSprite::create(nullptr, makeImage(10, 10)), nullptr);
    EXPECT_TRUE(headless.hasLogLine("the normal image is null"));

    engine::Node* owned = makeImage(10, 10);
    scene->addChild(owned);
    EXPECT_EQ(MenuItemSprite::create(owned, nullptr), nullptr);

    auto* item = MenuItemSprite::create(makeImage(10, 10), nullptr);
    engine::Node* normal = item->getNormalImage();
    // Unlike the selected image, the normal one cannot be cleared, so null is refused just as an
    // image with a parent is, and the current image stays.
    item->setNormalImage(nullptr);
    item->setNormalImage(owned);
    EXPECT_EQ(item->getNormalImage(), normal);
    EXPECT_EQ(owned->getParent(), scene);
    // One line comes from the failed create with the owned image and one from setNormalImage; the
    // null images add none.
    EXPECT_EQ(headless.countLogLines("already has a parent"), 2u);
}

TEST_F(MenuItemSpriteTest, ImageRemovedByOtherCodeCanStillBeReplaced) {
    auto* item = MenuItemSprite::create(makeImage(10, 10), makeImage(10, 10));
    scene->addChild(item);
    item->getSelectedImage()->removeFromParent();
    headless.runFrames(1);  // nothing else holds the removed image any more
    // The old image is no longer a child at this point, so the swap has nothing to detach. The
    // final count of two is the normal image plus this new one.
    item->setSelectedImage(makeImage(10, 10));
    item->selected();
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

}  // namespace
