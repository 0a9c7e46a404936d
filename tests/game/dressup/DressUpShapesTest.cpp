// The dress-up scene on screens of other shapes than 4:3, where the screen shows only part of the
// stage: decorations land where they are seen whole, and the finish page keeps them on the dog.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DressUp/MovableItem.h"
#include "engine/core/Director.h"
#include "engine/nodes/MenuItemSprite.h"
#include "game/dressup/DressUpTestSupport.h"
#include "game/support/ScreenLayout.h"

namespace {

using engine::Vec2;
using vftest::DressUpTest;

constexpr int kExtras = DressUpLayer::kCategoryExtras;
constexpr int kModels = DressUpLayer::kCategoryModels;

// `name` becomes the end of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ShapeCase {
    const char* name;
    engine::Size frame;
};

// gtest finds this by argument lookup and prints the shape's name in place of the struct's raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class DressUpShapesTest : public DressUpTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        DressUpTest::SetUp();
        // Follows the base SetUp, which sets the visible rect for 1024 x 768.
        vftest::layOutScreen(GetParam().frame);
    }
    void TearDown() override {
        // The layout outlives the fixture, so the 4:3 screen is put back for the tests that
        // follow.
        vftest::layOutScreen(engine::Size(1024, 768));
        DressUpTest::TearDown();
    }

    engine::Rect visible() const {
        const engine::Director* director = m_director.director();
        return engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    }
};

// Every third round, from round 0, picks model 1; the others pick extras 2, 3, 5, 6 and so on up
// to 24. The base fixture's fixed seed makes the random spots repeat from run to run.
TEST_P(DressUpShapesTest, DecorationsAtRandomSpotsAreSeenWhole) {
    DressUpLayer* layer = showPastIntro();
    for (int i = 0; i < 24; ++i)
        choose(i % 3 == 0 ? kModels : kExtras, i % 3 == 0 ? 1 + i % 3 : 1 + i % 30);
    m_director.runSeconds(1.0);
    const engine::Rect shown = visible();
    for (const MovableItem* item : layer->getPlacedItems()) {
        const engine::Size& size = item->getContentSize();
        // The whole picture rect is taken to world space, so the item's scale and rotation count
        // towards its bounds, not just its position.
        const engine::Rect r =
            item->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
        constexpr float kSlack = 0.5f;
        EXPECT_TRUE(r.getMinX() >= shown.getMinX() - kSlack && r.getMaxX() <= shown.getMaxX() + kSlack &&
                    r.getMinY() >= shown.getMinY() - kSlack && r.getMaxY() <= shown.getMaxY() + kSlack)
            << item->getPictureName() << " at (" << r.getMinX() << ", " << r.getMinY() << ")-(" << r.getMaxX()
            << ", " << r.getMaxY() << ") of the visible (" << shown.getMinX() << ", " << shown.getMinY()
            << ")-(" << shown.getMaxX() << ", " << shown.getMaxY() << ")";
    }
}

TEST_P(DressUpShapesTest, TheFinishPageShowsTheDogExactlyAsDressed) {
    DressUpLayer* layer = showPastIntro();
    choose(kExtras, 3);
    choose(kModels, 2);
    choose(kExtras, 27);
    m_director.runSeconds(1.0);
    const engine::Sprite* dog = layer->getDog();
    // Offsets from the dog are kept instead of positions, because the finish page may move the dog
    // and its decorations together.
    std::vector<Vec2> onTheDog;
    for (const MovableItem* item : layer->getPlacedItems())
        onTheDog.push_back(item->getPosition() - dog->getPosition());

    layer->onButtonClicked(layer->getButtonsLayer()->getNextButton());
    m_director.runFrames(1);
    // The dog's place on the finish page is the same for every shape.
    EXPECT_EQ(dog->getPosition(), Vec2(565.f, 400.f));
    // The sizes must match before the loop pairs old and new items by index.
    ASSERT_EQ(layer->getPlacedItems().size(), onTheDog.size());
    for (size_t i = 0; i < onTheDog.size(); ++i) {
        const Vec2 now = layer->getPlacedItems()[i]->getPosition() - dog->getPosition();
        EXPECT_NEAR(now.x, onTheDog[i].x, 0.01f) << "decoration " << i;
        EXPECT_NEAR(now.y, onTheDog[i].y, 0.01f) << "decoration " << i;
    }
}

// The frames run from square to 21:9, with 4:3 among them as the shape the base fixture uses.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DressUpShapesTest,
    ::testing::Values(ShapeCase{"Square", {1080, 1080}}, ShapeCase{"FiveByFour", {1280, 1024}},
                      ShapeCase{"FourByThree", {1024, 768}}, ShapeCase{"SixteenByTen", {1280, 800}},
                      ShapeCase{"SixteenByNine", {1920, 1080}}, ShapeCase{"TwentyByNine", {2400, 1080}},
                      ShapeCase{"TwentyOneByNine", {2520, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
