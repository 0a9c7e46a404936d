/*
 * Checks the geometry of FootPrint, a picture with a smaller invisible child node as its hit zone.
 * SetUp writes a 100 x 60 picture under a temporary root, so the expected numbers follow from a
 * known size. Plain tests look at creation and at the zone in the picture's own coordinates; the
 * parameterised ones put the print under a shifted parent and compare getRealRect() with world
 * coordinates.
 */
#include "Component/FootPrint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/nodes/Node.h"
#include "game/support/GameTestEnvironment.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

constexpr const char* kPrint = "Content/footprints/print_100x60.png";

class FootPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> pixels(100 * 60 * 4, 255);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), 100, 60, false));
        // The folder has to exist before the save, and the purge comes last so that a cached
        // lookup can't hide the new picture.
        std::filesystem::create_directories(m_env.root() / "Content/footprints");
        ASSERT_TRUE(image.saveToFile((m_env.root() / kPrint).string(), false));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Members are destroyed in reverse order, so the environment outlives the director.
    vftest::GameTestEnvironment m_env;
    vftest::HeadlessDirector m_director;
};

TEST_F(FootPrintTest, MissingPictureGivesNoFootPrint) {
    EXPECT_EQ(FootPrint::create("Content/footprints/none.png"), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("none.png"));
}

TEST_F(FootPrintTest, ZoneIsTheMiddleSeventyPercentAsAnInvisibleChild) {
    FootPrint* print = FootPrint::create(kPrint);
    ASSERT_NE(print, nullptr);
    EXPECT_STREQ(print->getClassName(), "FootPrint");
    ASSERT_EQ(print->getChildrenCount(), 1u);
    const engine::Node* zone = print->getChildren().front();
    EXPECT_EQ(zone->getOpacity(), 0);
    // A 70 percent zone leaves 15 percent on either side: 100 * 0.15 = 15 and 60 * 0.15 = 9.
    EXPECT_FLOAT_EQ(zone->getPosition().x, 15.f);
    EXPECT_FLOAT_EQ(zone->getPosition().y, 9.f);
    EXPECT_FLOAT_EQ(zone->getContentSize().width, 70.f);
    EXPECT_FLOAT_EQ(zone->getContentSize().height, 42.f);
}

// For "trail", x is 100 + 226 - 50 + 15 = 291 and y is 200 + 159 - 30 + 9 = 338: parent, position,
// half the picture, margin.
struct RealRectCase {
    const char* name;
    engine::Vec2 parentPosition;
    engine::Vec2 position;  // of the footprint, in the parent
    engine::Vec2 origin;    // of the zone, in the world
};

void PrintTo(const RealRectCase& c, std::ostream* out) {
    *out << c.name;
}

class FootPrintRealRectTest : public FootPrintTest, public ::testing::WithParamInterface<RealRectCase> {};

TEST_P(FootPrintRealRectTest, HasItsOriginInTheWorld) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(GetParam().parentPosition);
    FootPrint* print = FootPrint::create(kPrint);
    ASSERT_NE(print, nullptr);
    print->setPosition(GetParam().position);
    parent->addChild(print);

    const engine::Rect zone = print->getRealRect();
    EXPECT_NEAR(zone.origin.x, GetParam().origin.x, 1e-3f);
    EXPECT_NEAR(zone.origin.y, GetParam().origin.y, 1e-3f);
    EXPECT_FLOAT_EQ(zone.size.width, 70.f);
    EXPECT_FLOAT_EQ(zone.size.height, 42.f);
    // A point inside the picture but in its margin is not on the footprint.
    const engine::Vec2 corner = parent->convertToWorldSpace(GetParam().position - engine::Vec2(45, 25));
    // The corner lies 5 right of and 5 above the picture's lower-left, short of the margins of 15
    // and 9.
    EXPECT_FALSE(zone.containsPoint(corner));
    EXPECT_TRUE(zone.containsPoint(parent->convertToWorldSpace(GetParam().position)));
}

// The picture is anchored at its centre: its lower-left corner is 50 left of and 30 below its position.
INSTANTIATE_TEST_SUITE_P(Cases, FootPrintRealRectTest,
                         ::testing::Values(RealRectCase{"at_origin", {0, 0}, {50, 30}, {15, 9}},
                                           RealRectCase{"trail", {100, 200}, {226, 159}, {291, 338}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
