#include "engine/render/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::test {
namespace {

using detail::ShelfPacker;

struct Placed {
    int x, y, width, height;
};

bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct PackCase {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
    size_t fitting;  // how many of them find room on a 64x64 page
};
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class ShelfPackerCaseTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(ShelfPackerCaseTest, PlacesWithinThePageWithoutOverlap) {
    ShelfPacker packer(64, 64);
    std::vector<Placed> placed;
    for (auto [w, h] : GetParam().sizes) {
        int x = -1;
        int y = -1;
        if (!packer.insert(w, h, x, y)) continue;
        Placed p{x, y, w, h};
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, 64);
        EXPECT_LE(y + h, 64);
        for (const Placed& other : placed)
            EXPECT_FALSE(overlap(p, other)) << x << "," << y << " " << w << "x" << h;
        placed.push_back(p);
    }
    EXPECT_EQ(placed.size(), GetParam().fitting);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ShelfPackerCaseTest,
    ::testing::Values(PackCase{"SixteenSquaresFillIt", std::vector<std::pair<int, int>>(17, {16, 16}), 16},
                      PackCase{"WholePage", {{64, 64}, {1, 1}}, 1},
                      PackCase{"TooWideOrTooTall", {{65, 1}, {1, 65}, {0, 4}, {4, -1}}, 0},
                      PackCase{"MixedHeightsShareShelves",
                               {{30, 10}, {30, 8}, {30, 20}, {20, 20}, {10, 9}, {64, 24}, {4, 4}},
                               7},
                      PackCase{"FullPageRefusesMore", {{64, 32}, {64, 32}, {2, 2}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShelfPackerTest, FreedRoomIsReused) {
    ShelfPacker packer(64, 64);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(packer.insert(32, 32, x, y));
    ASSERT_TRUE(packer.insert(32, 32, x, y));
    EXPECT_EQ(x, 32);
    ASSERT_TRUE(packer.insert(64, 32, x, y));
    EXPECT_FALSE(packer.insert(32, 32, x, y));
    // A gap in a shelf takes a rectangle of no greater height.
    EXPECT_TRUE(packer.remove(32, 0));
    ASSERT_TRUE(packer.insert(30, 20, x, y));
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 0);
    // An emptied last shelf gives its height back to a taller rectangle.
    EXPECT_TRUE(packer.remove(0, 32));
    ASSERT_TRUE(packer.insert(10, 32, x, y));
    EXPECT_EQ(y, 32);
    EXPECT_FALSE(packer.remove(5, 5));  // nothing placed there
    EXPECT_TRUE(packer.remove(0, 0));
    EXPECT_TRUE(packer.remove(32, 0));
    EXPECT_TRUE(packer.remove(0, 32));
    EXPECT_TRUE(packer.empty());
}

TEST(ShelfPackerTest, ShortRectanglesOpenAShelfRatherThanFillATallOne) {
    ShelfPacker packer(64, 64);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(packer.insert(8, 40, x, y));
    ASSERT_TRUE(packer.insert(8, 8, x, y));
    EXPECT_EQ(y, 40);  // a new shelf of its own height
    ASSERT_TRUE(packer.insert(8, 20, x, y));
    // No room for a new 20-high shelf: the tall one takes it after all.
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 8);
}

}  // namespace
}  // namespace engine::test
