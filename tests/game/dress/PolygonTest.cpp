/*
 * Checks how a polygon stores its vertices and which points the even-odd test counts as inside it.
 * Shapes are built through makePolygon and handed, with a point, to ptInPolygon. Two parameterised
 * suites share PointCase, one over a square and one over a concave outline, while the plain tests
 * take degenerate shapes and a square standing on its corner.
 */
#include "DressUp/Polygon.h"
#include "support/EnginePrinters.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <stdexcept>

namespace {

// Vertices go in one by one, so the list order is the order of the outline. The first vertex is
// not repeated at the end: the square's left side is the edge from (0, 10) back to (0, 0).
Polygon makePolygon(std::initializer_list<engine::Vec2> vertices) {
    Polygon polygon;
    for (const engine::Vec2& vertex : vertices)
        polygon.addVec(vertex);
    return polygon;
}

TEST(PolygonTest, KeepsVerticesInOrderAndRejectsIndicesOutsideThem) {
    const Polygon polygon = makePolygon({{1, 2}, {3, 4}, {5, 6}});
    ASSERT_EQ(polygon.getVecNum(), 3u);
    EXPECT_EQ(polygon.getVectAt(0), engine::Vec2(1, 2));
    EXPECT_EQ(polygon.getVectAt(2), engine::Vec2(5, 6));
    // Three vertices give the indices 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(polygon.getVectAt(3), std::out_of_range);
}

struct PointCase {
    const char* name;
    engine::Vec2 point;
    bool inside;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << c.name;
}

class PtInSquareTest : public ::testing::TestWithParam<PointCase> {};

// The unit square (0, 0) - (10, 10): the left and bottom edges are inside, right and top outside.
TEST_P(PtInSquareTest, FollowsTheEvenOddRuleWithHalfOpenEdges) {
    const Polygon square = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(ptInPolygon(GetParam().point, square), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Square, PtInSquareTest,
    ::testing::Values(PointCase{"centre", {5, 5}, true}, PointCase{"lowerLeftCorner", {0, 0}, true},
                      PointCase{"leftEdge", {0, 5}, true}, PointCase{"bottomEdge", {5, 0}, true},
                      PointCase{"rightEdge", {10, 5}, false}, PointCase{"topEdge", {5, 10}, false},
                      PointCase{"justInsideRight", {9.999f, 5}, true},
                      PointCase{"justInsideTop", {5, 9.999f}, true},
                      PointCase{"leftOfSquare", {-0.001f, 5}, false},
                      PointCase{"belowSquare", {5, -0.001f}, false}, PointCase{"farRight", {50, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class PtInConcaveTest : public ::testing::TestWithParam<PointCase> {};

// A "U": two prongs from x 0-3 and 7-10 joined by a base at y 0-3.
TEST_P(PtInConcaveTest, CountsEveryCrossing) {
    // At height 8 the outline is crossed at x 0, 3, 7 and 10. From (5, 8) two crossings lie on
    // either side, an even count, so the point is outside; from (1, 8) there are one and three,
    // both odd.
    const Polygon u = makePolygon({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
    EXPECT_EQ(ptInPolygon(GetParam().point, u), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(U, PtInConcaveTest,
                         ::testing::Values(PointCase{"leftProng", {1, 8}, true},
                                           PointCase{"rightProng", {9, 8}, true},
                                           PointCase{"betweenProngs", {5, 8}, false},
                                           PointCase{"base", {5, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PtInPolygonTest, APolygonWithoutTwoHeightsHoldsNothing) {
    EXPECT_FALSE(ptInPolygon({0, 0}, Polygon()));
    EXPECT_FALSE(ptInPolygon({0, 0}, makePolygon({{0, 0}})));
    // All four corners at one point, as an item at scale 0 has.
    EXPECT_FALSE(ptInPolygon({3, 3}, makePolygon({{3, 3}, {3, 3}, {3, 3}, {3, 3}})));
    // The point lies on the line itself, but each edge is level and gives no crossing to count.
    EXPECT_FALSE(ptInPolygon({5, 0}, makePolygon({{0, 0}, {10, 0}, {20, 0}})));
}

TEST(PtInPolygonTest, ATurnedSquareHoldsItsDiamondButNotTheCornersOfItsBox) {
    // Inside means |x| + |y| below 10: (9, 0) gives 9, while (8, 8) gives 16 although the box
    // around the diamond contains it.
    const Polygon diamond = makePolygon({{0, -10}, {10, 0}, {0, 10}, {-10, 0}});
    EXPECT_TRUE(ptInPolygon({9, 0}, diamond));
    EXPECT_TRUE(ptInPolygon({0, -9}, diamond));
    EXPECT_FALSE(ptInPolygon({8, 8}, diamond));
    EXPECT_FALSE(ptInPolygon({-8, -8}, diamond));
}

}  // namespace
