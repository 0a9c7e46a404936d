/*
 * Checks the engine's rectangle and affine transform arithmetic with plain values, so no director
 * or view is needed. The containment tests take their cases from tables: each row reaches one
 * shared body through GetParam(). The transform tests compose, invert and apply small matrices
 * whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Geometry.h"
#include "support/EnginePrinters.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

struct ContainCase {
    Vec2 point;
    bool inside;
};
void PrintTo(const ContainCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.point) << (c.inside ? " inside" : " outside");
}

class RectContains : public testing::TestWithParam<ContainCase> {};

TEST_P(RectContains, EdgesBelongToTheRectangle) {
    const Rect r(10, 20, 60, 100);
    EXPECT_EQ(r.containsPoint(GetParam().point), GetParam().inside);
}

// The rectangle spans x 10 to 70 and y 20 to 120, both ends included, so (10, 20) and (70, 120)
// are inside while 9.99, 70.01 and 120.01 fall just beyond an edge.
INSTANTIATE_TEST_SUITE_P(Cases, RectContains,
                         testing::Values(ContainCase{{10, 20}, true}, ContainCase{{70, 120}, true},
                                         ContainCase{{40, 70}, true}, ContainCase{{9.99f, 70}, false},
                                         ContainCase{{70.01f, 70}, false},
                                         ContainCase{{40, 120.01f}, false}));

// A rectangle without area (a node scaled flat, an empty view) takes no point, not even its own line.
struct FlatCase {
    const char* name;
    Rect rect;
    Vec2 point;
};
void PrintTo(const FlatCase& c, std::ostream* os) {
    *os << c.name;
}

class FlatRectContains : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatRectContains, NoPoint) {
    EXPECT_FALSE(GetParam().rect.containsPoint(GetParam().point));
}

// With its ends swapped the negative height would span y 10 to 20, and (40, 15) lies in that span;
// it must still be refused.
INSTANTIATE_TEST_SUITE_P(Cases, FlatRectContains,
                         testing::Values(FlatCase{"NoHeightOnItsMiddle", Rect(10, 20, 60, 0), {40, 20}},
                                         FlatCase{"NoHeightAtItsCorner", Rect(10, 20, 60, 0), {10, 20}},
                                         FlatCase{"NoWidthOnItsMiddle", Rect(10, 20, 0, 100), {10, 70}},
                                         FlatCase{"APointOnItself", Rect(5, 5, 0, 0), {5, 5}},
                                         FlatCase{"NegativeHeight", Rect(10, 20, 60, -10), {40, 15}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rect, TouchingRectanglesIntersectAndSeparateOnesDoNot) {
    const Rect a(0, 0, 10, 10);
    // This rectangle starts at x 10, where a ends, and a shared edge counts as an overlap; the
    // gaps of 0.5 and 1 below do not.
    EXPECT_TRUE(a.intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(a.intersectsRect(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
    EXPECT_FALSE(a.intersectsRect(Rect(0, -6, 5, 5)));
}

TEST(AffineTransform, ConcatAppliesTheLeftOneFirst) {
    AffineTransform scale{2, 0, 0, 3, 0, 0};
    AffineTransform move = AffineTransform::identity().translated(5, 7);
    // (1, 1) is scaled to (2, 3) and then moved to (7, 10); the other order would give (12, 24).
    const Vec2 p = scale.concat(move).apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 10);
}

TEST(AffineTransform, InverseUndoesARotatedScaledTransform) {
    AffineTransform t{0.f, -2.f, 3.f, 0.f, 4.f, -1.f};
    const Vec2 p{12.5f, -3.f};
    const Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(AffineTransform, DegenerateInverseIsIdentity) {
    AffineTransform zero{0, 0, 0, 0, 3, 4};
    // The determinant is 0, so there is nothing to divide by, and the offset (3, 4) is dropped as
    // well.
    EXPECT_EQ(zero.inverse(), AffineTransform::identity());
}

TEST(AffineTransform, RectBoundsCoverAllCorners) {
    AffineTransform quarter{0.f, -1.f, 1.f, 0.f, 0.f, 0.f};  // 90 degrees clockwise
    // A point (x, y) goes to (y, -x), so the corner (4, 2) lands on (2, -4) and the bounds must be
    // taken anew from the turned corners.
    const Rect r = quarter.applyToRect(Rect(0, 0, 4, 2));
    EXPECT_FLOAT_EQ(r.getMinX(), 0);
    EXPECT_FLOAT_EQ(r.getMaxX(), 2);
    EXPECT_FLOAT_EQ(r.getMinY(), -4);
    EXPECT_FLOAT_EQ(r.getMaxY(), 0);
}

}  // namespace
