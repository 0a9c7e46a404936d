/*
 * Checks that a spline action reaches its control points on schedule, bends by the expected amount
 * and handles a single point or none. The timing tests let the fixture's manager step the action
 * in 1/60 s frames, while the curvature test starts and updates the spline by hand to hit one
 * exact progress value. The clone test compares settings only and runs neither action.
 */
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/CatmullRomTo.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::CatmullRomTo;
using engine::Vec2;

void expectAt(const engine::Node* node, Vec2 expected, float tolerance) {
    EXPECT_NEAR(node->getPositionX(), expected.x, tolerance);
    EXPECT_NEAR(node->getPositionY(), expected.y, tolerance);
}

using CatmullRomToTest = ActionTest;

TEST_F(CatmullRomToTest, PassesThroughEveryPointAtItsShareOfTheTime) {
    const std::vector<Vec2> points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 300}};
    m_node->setPosition(500, 500);
    run(CatmullRomTo::create(1.2f, points));
    frames(1);  // starts on the first point, wherever the node was
    expectAt(m_node, points[0], 5.f);
    frames(17);
    // Four segments of 18 frames put the checks at frames 18, 36, 54 and 72. The 18 frames after
    // the last check run past the end, so the action must be gone by then.
    for (size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        expectAt(m_node, points[i], 1e-2f);
        frames(18);  // 0.3 s per segment
    }
    EXPECT_EQ(running(), 0u);
}

TEST_F(CatmullRomToTest, EndsExactlyOnTheLastPoint) {
    run(CatmullRomTo::create(0.5f, {{0, 0}, {33.3f, 12.1f}, {71.7f, -40.9f}}));
    frames(30);
    EXPECT_EQ(m_node->getPosition(), Vec2(71.7f, -40.9f));
}

TEST_F(CatmullRomToTest, CurvesWithTensionOneHalf) {
    // Middle of the middle segment of a square path; tangents are a quarter of the neighbours' span.
    auto* spline = CatmullRomTo::create(3.f, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    spline->startWithTarget(m_node);
    spline->update(0.5f);
    // Progress 0.5 over three segments is the middle of the second. Its tangents are (25, 25) and
    // (-25, 25), each weighted by an eighth there, so x = 100 + (25 + 25) / 8 = 106.25.
    expectAt(m_node, Vec2(106.25f, 50.f), 1e-3f);
    spline->stop();
}

TEST_F(CatmullRomToTest, SinglePointHoldsThere) {
    run(CatmullRomTo::create(0.5f, {{12, 34}}));
    // Only a third of the duration, so the point must already hold while the action is running.
    frames(10);
    EXPECT_EQ(m_node->getPosition(), Vec2(12, 34));
}

TEST_F(CatmullRomToTest, NoPointsIsLoggedAndGivesNull) {
    EXPECT_EQ(CatmullRomTo::create(1.f, {}), nullptr);
    EXPECT_TRUE(logged("no points"));
}

TEST_F(CatmullRomToTest, CloneKeepsThePoints) {
    auto* spline = CatmullRomTo::create(0.5f, {{0, 0}, {10, 10}, {20, 0}});
    auto* copy = spline->clone();
    EXPECT_NE(copy, spline);
    EXPECT_EQ(copy->getPoints(), spline->getPoints());
    EXPECT_EQ(copy->getDuration(), 0.5f);
}

}  // namespace
}  // namespace vftest
