#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/AllocationCounter.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::Vec2;

using ActionAllocationTest = ActionTest;

TEST_F(ActionAllocationTest, RunningActionsDoNotAllocatePerFrame) {
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        engine::Node* node = makeNode();
        run(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.3f, Vec2(10, 0)), engine::DelayTime::create(0.1f),
                 engine::CallFunc::create([&calls] { ++calls; }), engine::ScaleTo::create(0.2f, 1.5f),
                 engine::Place::create(Vec2(0, 0))})),
            node);
        run(engine::RepeatForever::create(engine::Spawn::create(
                {engine::JumpBy::create(0.5f, Vec2(0, 0), 20.f, 2), engine::RotateBy::create(0.25f, 45.f),
                 engine::Blink::create(0.5f, 3)})),
            node);
        // A lap lasts 0.2 + 0.3 = 0.5 s, so this huge count cannot run out during the test, yet it
        // takes the path of a counted repeat.
        run(engine::Repeat::create(engine::Sequence::create(
                                       {engine::EaseSineOut::create(engine::FadeTo::create(0.2f, 10)),
                                        engine::EaseBounceOut::create(engine::TintTo::create(0.3f, 1, 2, 3)),
                                        engine::CallFuncN::create([](engine::Node*) {})}),
                                   4294967294u),
            node);
        run(engine::RepeatForever::create(
                engine::CatmullRomTo::create(0.7f, {{0, 0}, {10, 20}, {30, 5}, {40, 40}})),
            node);
    }
    // Two seconds of warm-up take even the longest lap, 0.7 s, through more than two rounds, so
    // first-time allocations are over before counting.
    frames(120);
    const long before = vftest::allocationCount();
    // Ten seconds of steps include many lap restarts. The manager is updated directly, which keeps
    // the fixture's own frame work out of the count.
    for (int i = 0; i < 600; ++i)
        manager()->update(kFrame);
    EXPECT_EQ(vftest::allocationCount() - before, 0);
    // Guards against a zero that only means nothing was running.
    EXPECT_GT(calls, 0);
}

// What a tap or a timer starts: a chain with a callback, a spawn, a repeat and an ease, made, run to its
// end and dropped, on a node the manager has not seen before that is cleaned up afterwards. After the
// first few, the actions and the node's entry come from the blocks earlier ones left.
TEST_F(ActionAllocationTest, ActionsMadeForGameEventsAllocateNothingOnceWarm) {
    if (!engine::kActionStorageEnabled) GTEST_SKIP() << "actions use the global allocator in this build";
    constexpr int kWarm = 3;
    constexpr int kCounted = 10;
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < kWarm + kCounted; ++i)
        nodes.push_back(makeNode());
    int calls = 0;
    auto event = [&](engine::Node* node) {
        engine::Action* chain = engine::Sequence::create(
            {engine::EaseSineOut::create(engine::MoveBy::create(0.1f, Vec2(4, 2))),
             engine::Spawn::create({engine::ScaleTo::create(0.1f, 2.f), engine::FadeTo::create(0.05f, 9)}),
             engine::Repeat::create(engine::RotateBy::create(0.05f, 30.f), 2),
             engine::DelayTime::create(0.05f), engine::CallFunc::create([&calls] { ++calls; })});
        run(chain, node);
        run(chain->clone(), node);
        frames(30);
        EXPECT_EQ(running(node), 0u);
        manager()->removeAllActionsFromTarget(node);
    };
    for (int i = 0; i < kWarm; ++i)
        event(nodes[static_cast<size_t>(i)]);
    const int callsBefore = calls;
    const long before = vftest::allocationCount();
    for (int i = kWarm; i < kWarm + kCounted; ++i)
        event(nodes[static_cast<size_t>(i)]);
    EXPECT_EQ(vftest::allocationCount() - before, 0);
    EXPECT_EQ(calls - callsBefore, 2 * kCounted);
}

// A node that jumps again and again: once it has had an action, the next ones find its entry in place.
TEST_F(ActionAllocationTest, ATargetWhoseActionsEndedStartsItsNextWithoutAllocating) {
    engine::Node* dog = makeNode();
    run(engine::JumpBy::create(0.2f, Vec2(10, 0), 20.f, 1), dog);
    // 15 frames are 0.25 s, enough for the 0.2 s jump to end and leave its target without actions.
    frames(15);
    for (int jump = 0; jump < 3; ++jump) {
        // Created before the reading, since making the action allocates; only starting it is
        // measured.
        engine::Action* next = engine::JumpBy::create(0.2f, Vec2(10, 0), 20.f, 1);
        const long before = vftest::allocationCount();
        run(next, dog);
        EXPECT_EQ(vftest::allocationCount() - before, 0) << "jump " << jump;
        frames(15);
        // The jump must be over, or the next round would add to a live target instead of
        // restarting an idle one.
        EXPECT_EQ(running(dog), 0u);
    }
}

// Nodes leave the stage by the hundred (a closing picker, a road restocked); bare ones must cost nothing.
TEST_F(ActionAllocationTest, PausingAndResumingTargetsWithoutActionsAllocatesNothing) {
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 100; ++i)
        nodes.push_back(makeNode());
    frames(1);  // the director and its manager exist before counting
    const long before = vftest::allocationCount();
    // None of these nodes has run an action, so the manager has no entry to pause and must not
    // make one in either call.
    for (engine::Node* node : nodes) {
        manager()->pauseTargetIfKnown(node);
        manager()->resumeTarget(node);
    }
    EXPECT_EQ(vftest::allocationCount() - before, 0);
    EXPECT_FALSE(manager()->isTargetPaused(nodes.front()));
}

}  // namespace
}  // namespace vftest
