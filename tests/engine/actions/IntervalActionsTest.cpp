/*
 * Checks actions that change a node over time: their values on the way and at the end, their
 * independence when cloned, and their timing at odd durations. Table-driven tests take a node
 * through prepare, make and expect functions, and separate tests cover jumps, blinking and step
 * timing. Most run through the manager, where 60 frames make one second. The still-axis tests call
 * update directly instead, to sample progress values that frames would not give.
 */
#include <functional>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::Action;
using engine::Color3B;
using engine::Node;
using engine::Vec2;

// Each simple interval action over 1 s: the state at half time (30 frames) and at the end (60 frames).
struct IntervalCase {
    const char* name;
    // Sets the start state. The clone test calls it on two nodes, so it must change nothing but
    // the node it is given.
    std::function<void(Node*)> prepare;
    // Must return a FiniteTimeAction lasting 1 s: the clone test casts to that type, and both
    // tests count on 30 frames being half of it.
    std::function<Action*()> make;
    std::function<void(const Node*)> expectHalf;
    std::function<void(const Node*)> expectEnd;
};
void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << c.name;
}

// Compares each axis separately, so a failure shows which one is off.
void expectPosition(const Node* node, Vec2 expected, float tolerance) {
    EXPECT_NEAR(node->getPositionX(), expected.x, tolerance);
    EXPECT_NEAR(node->getPositionY(), expected.y, tolerance);
}

// Rows with an empty prepare rely on a new node's defaults: scale 1, opacity 255 and white. FadeTo
// is then halfway at 255 - 128 / 2 = 191, and TintTo's red at (255 + 1) / 2 = 128. Relative
// actions build on the prepared value: ScaleBy takes 1.5 to 1.5 * 2 = 3 and passes 2.25 on the
// way. Exact comparisons mark values that must be hit without rounding error; the others leave
// room for float arithmetic.
const IntervalCase kIntervalCases[] = {
    {"MoveTo", [](Node* n) { n->setPosition(10, 20); },
     [] { return engine::MoveTo::create(1.f, Vec2(110, 220)); },
     [](const Node* n) { expectPosition(n, Vec2(60, 120), 1e-3f); },
     [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 220)); }},
    {"MoveBy", [](Node* n) { n->setPosition(10, 20); },
     [] { return engine::MoveBy::create(1.f, Vec2(100, -50)); },
     [](const Node* n) { expectPosition(n, Vec2(60, -5), 1e-3f); },
     [](const Node* n) { expectPosition(n, Vec2(110, -30), 1e-4f); }},
    {"ScaleToBoth", [](Node*) {}, [] { return engine::ScaleTo::create(1.f, 2.f); },
     [](const Node* n) { EXPECT_NEAR(n->getScaleY(), 1.5f, 1e-4f); },
     [](const Node* n) {
         EXPECT_EQ(n->getScaleX(), 2.f);
         EXPECT_EQ(n->getScaleY(), 2.f);
     }},
    {"ScaleToEachAxis", [](Node* n) { n->setScale(1.f, 0.5f); },
     [] { return engine::ScaleTo::create(1.f, 2.f, 3.f); },
     [](const Node* n) {
         EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-4f);
         EXPECT_NEAR(n->getScaleY(), 1.75f, 1e-4f);
     },
     [](const Node* n) {
         EXPECT_EQ(n->getScaleX(), 2.f);
         EXPECT_EQ(n->getScaleY(), 3.f);
     }},
    {"ScaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return engine::ScaleBy::create(1.f, 2.f); },
     [](const Node* n) { EXPECT_NEAR(n->getScaleX(), 2.25f, 1e-4f); },
     [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 3.f); }},
    {"RotateBy", [](Node* n) { n->setRotation(10.f); }, [] { return engine::RotateBy::create(1.f, 90.f); },
     [](const Node* n) { EXPECT_NEAR(n->getRotation(), 55.f, 1e-3f); },
     [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 100.f); }},
    // 10 to 350 degrees is a 20 degree turn backwards, not 340 forwards.
    {"RotateToShortWay", [](Node* n) { n->setRotation(10.f); },
     [] { return engine::RotateTo::create(1.f, 350.f); },
     [](const Node* n) { EXPECT_NEAR(n->getRotation(), 0.f, 1e-3f); },
     [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10.f); }},
    {"FadeTo", [](Node*) {}, [] { return engine::FadeTo::create(1.f, 127); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 191); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 127); }},
    {"FadeIn", [](Node* n) { n->setOpacity(55); }, [] { return engine::FadeIn::create(1.f); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 155); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return engine::FadeOut::create(1.f); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 100); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    {"TintTo", [](Node*) {}, [] { return engine::TintTo::create(1.f, 1, 55, 255); },
     [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(128, 155, 255)); },
     [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(1, 55, 255)); }},
};

class IntervalActionTest : public ActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActionTest, ReachesHalfwayAndEndValues) {
    const IntervalCase& c = GetParam();
    c.prepare(m_node);
    run(c.make());
    frames(30);
    c.expectHalf(m_node);
    // Still registered at half time, so the action can't have jumped to its end early.
    EXPECT_EQ(running(), 1u);
    frames(30);
    c.expectEnd(m_node);
    EXPECT_EQ(running(), 0u);
    // Finished actions are gone: further frames change nothing.
    frames(10);
    c.expectEnd(m_node);
}

// The clone starts when the original is halfway, so the two are 30 frames apart: at frame 60 the
// first node is at its end and the second at half, and at frame 90 the second ends too. A clone
// that copied elapsed time or the captured start state could not pass in every row.
TEST_P(IntervalActionTest, CloneRunsIndependentlyOnAnotherNode) {
    const IntervalCase& c = GetParam();
    Node* other = makeNode();
    c.prepare(m_node);
    c.prepare(other);
    auto* original = static_cast<engine::FiniteTimeAction*>(c.make());
    run(original);
    frames(30);
    // The original is still running here, so the manager keeps it alive. It finishes during the
    // next 30 frames and must not be used after them.
    run(original->clone(), other);
    frames(30);
    c.expectEnd(m_node);
    c.expectHalf(other);
    frames(30);
    c.expectEnd(other);
}

INSTANTIATE_TEST_SUITE_P(Actions, IntervalActionTest, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An action that moves one axis (or one scale) leaves the other exactly where it was at every step:
// the race tests "x < 500" on a dog that only jumps.
struct StillAxisCase {
    const char* name;
    // Builds an action whose target or delta keeps the watched value at its start, so the test
    // needs the node set to kStartX and kStartScaleX first.
    std::function<engine::ActionInterval*()> make;
    // The value that must not change: an x position or an x scale.
    std::function<float(const Node*)> still;
};
void PrintTo(const StillAxisCase& c, std::ostream* os) {
    *os << c.name;
}

// Neither 333.3 nor 0.7 has an exact binary form, so blending a start with an equal end, as in a *
// (1 - t) + b * t, can drift by a rounding step. A round number could hide that.
constexpr float kStartX = 333.3f;
constexpr float kStartScaleX = 0.7f;

float positionX(const Node* n) {
    return n->getPositionX();
}
float scaleX(const Node* n) {
    return n->getScaleX();
}

// The relative actions get a zero delta or a factor of 1, and the absolute ones aim at the start
// value itself. The other axis moves in every row, so each update has real work to do.
const StillAxisCase kStillAxisCases[] = {
    {"MoveBy", [] { return engine::MoveBy::create(1.f, Vec2(0, 123.4f)); }, positionX},
    {"MoveTo", [] { return engine::MoveTo::create(1.f, Vec2(kStartX, -77.7f)); }, positionX},
    {"JumpBy", [] { return engine::JumpBy::create(1.f, Vec2(0, 0), 120.f, 1); }, positionX},
    {"JumpTo", [] { return engine::JumpTo::create(1.f, Vec2(kStartX, 10.f), 60.f, 3); }, positionX},
    {"CatmullRomTo",
     [] {
         return engine::CatmullRomTo::create(
             1.f, {Vec2(kStartX, 0), Vec2(kStartX, 90.f), Vec2(kStartX, 45.5f), Vec2(kStartX, 300.f)});
     },
     positionX},
    {"ScaleTo", [] { return engine::ScaleTo::create(1.f, kStartScaleX, 2.9f); }, scaleX},
    {"ScaleBy", [] { return engine::ScaleBy::create(1.f, 1.f, 3.3f); }, scaleX},
};

class StillAxisTest : public ActionTest, public ::testing::WithParamInterface<StillAxisCase> {};

TEST_P(StillAxisTest, TheAxisThatDoesNotMoveStaysExactAtEveryStep) {
    const StillAxisCase& c = GetParam();
    m_node->setPosition(kStartX, 41.9f);
    m_node->setScale(kStartScaleX, 1.3f);
    // Read back from the node rather than taken from the constant, so the comparison is with the
    // value the node really stores.
    const float before = c.still(m_node);
    engine::ActionInterval* action = c.make();
    action->startWithTarget(m_node);
    // 997 is prime, so no step between 0 and 1 is an exact binary fraction and each progress value
    // carries rounding. The loop includes both ends, which makes 998 updates.
    constexpr int kSteps = 997;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        action->update(t);
        // Exact equality on purpose: a tolerance would let through the tiny drift this test looks
        // for. Being an ASSERT, it stops at the first bad step instead of reporting hundreds.
        ASSERT_EQ(c.still(m_node), before) << "at t = " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, StillAxisTest, ::testing::ValuesIn(kStillAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

using JumpTest = ActionTest;

TEST_F(JumpTest, OneHopPeaksAtHalfTimeAndLandsOnTheDelta) {
    m_node->setPosition(100, 50);
    run(engine::JumpBy::create(1.f, Vec2(200, 40), 80.f, 1));
    frames(30);
    // Halfway along the delta, plus the full height.
    expectPosition(m_node, Vec2(200, 70 + 80), 1e-3f);
    frames(30);
    // The height term must vanish completely at the end, leaving start plus delta: (100 + 200, 50
    // + 40).
    EXPECT_EQ(m_node->getPosition(), Vec2(300, 90));
}

TEST_F(JumpTest, JumpToTouchesGroundBetweenHopsAndLandsOnThePosition) {
    m_node->setPosition(0, 0);
    // Three hops in 60 frames are 20 frames and 100 units of x each, so a peak comes 10 frames
    // into a hop and a landing at every multiple of 20.
    run(engine::JumpTo::create(1.f, Vec2(300, 0), 50.f, 3));
    frames(10);  // middle of the first hop
    expectPosition(m_node, Vec2(50, 50), 1e-2f);
    frames(10);  // end of the first hop
    expectPosition(m_node, Vec2(100, 0), 1e-2f);
    frames(30);  // middle of the third hop
    expectPosition(m_node, Vec2(250, 50), 1e-2f);
    frames(10);
    EXPECT_EQ(m_node->getPosition(), Vec2(300, 0));
}

// Both actions write the same node's position, so each has to add its own change to where the node
// is now. If one wrote positions worked out only from its own start, it would wipe out the other's
// share. The jump ends at frame 30 and its 40 units of y must survive the remaining 30 frames of
// the move.
TEST_F(JumpTest, ConcurrentMovesAddUp) {
    m_node->setPosition(10, 10);
    run(engine::MoveBy::create(1.f, Vec2(100, 0)));
    run(engine::JumpBy::create(0.5f, Vec2(0, 40), 20.f, 2));
    frames(60);
    expectPosition(m_node, Vec2(110, 50), 1e-3f);
}

// The parameter is the visibility the node has before blinking.
class BlinkTest : public ActionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlinkTest, TogglesAndRestoresTheStartingVisibility) {
    const bool startVisible = GetParam();
    m_node->setVisible(startVisible);
    run(engine::Blink::create(1.f, 4));
    int changes = 0;
    bool last = startVisible;
    // Stops one frame before the end, so the restoring step on frame 60 is not counted as a blink.
    for (int i = 0; i < 59; ++i) {
        frames(1);
        if (m_node->isVisible() != last) ++changes;
        last = m_node->isVisible();
    }
    // Four blinks: hidden then shown four times (one change fewer when starting hidden).
    EXPECT_GE(changes, 7);
    frames(1);
    EXPECT_EQ(m_node->isVisible(), startVisible);
    EXPECT_EQ(running(), 0u);
}

TEST_P(BlinkTest, StoppedEarlyStillRestoresVisibility) {
    const bool startVisible = GetParam();
    m_node->setVisible(startVisible);
    Action* blink = run(engine::Blink::create(1.f, 2));
    // Two blinks in 60 frames make each half phase 15 frames long, so frame 5 is well inside the
    // first.
    frames(5);  // first half of the first blink: hidden
    EXPECT_FALSE(m_node->isVisible());
    // Removal has to undo the blink itself, because no final step will come. The pointer is still
    // valid here as the manager holds the action until this call.
    manager()->removeAction(blink);
    EXPECT_EQ(m_node->isVisible(), startVisible);
}

INSTANTIATE_TEST_SUITE_P(Actions, BlinkTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Visible" : "Hidden"; });

using IntervalTimingTest = ActionTest;

// Progress can't be elapsed time divided by duration here, as that would divide by zero, so the
// first step has to count as complete.
TEST_F(IntervalTimingTest, ZeroDurationCompletesOnTheFirstStep) {
    run(engine::MoveTo::create(0.f, Vec2(7, 8)));
    EXPECT_EQ(running(), 1u);  // still pending until stepped
    frames(1);
    EXPECT_EQ(m_node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(running(), 0u);
}

TEST_F(IntervalTimingTest, NegativeDurationIsLoggedAndTakenAsZero) {
    auto* move = engine::MoveBy::create(-2.f, Vec2(5, 0));
    EXPECT_TRUE(logged("duration"));
    EXPECT_EQ(move->getDuration(), 0.f);
    run(move);
    frames(1);
    // One frame gives the whole delta, as with a duration of zero; a new node starts at x = 0.
    EXPECT_EQ(m_node->getPositionX(), 5.f);
}

// 0.1 s is six frames. The first one already reports 1/6, not 0, so no frame is lost to starting
// up.
TEST_F(IntervalTimingTest, FirstStepCountsItsFullDelta) {
    std::vector<float> updates;
    run(ProbeAction::create(0.1f, &updates));
    frames(1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0], 1.f / 6.f, 1e-5f);
    frames(5);
    // Six frames give six updates, with no extra one at the start or end. The last must be exactly
    // 1 even though adding 1/60 six times may not give exactly 0.1.
    EXPECT_EQ(updates.size(), 6u);
    EXPECT_EQ(updates.back(), 1.f);
    EXPECT_EQ(running(), 0u);
}

}  // namespace
}  // namespace vftest
