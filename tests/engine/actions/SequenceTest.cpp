/*
 * Checks how Sequence and Spawn share out time among their parts, and how they treat null entries,
 * copies and parts aimed at another node. Most tests give an action to run(), step it with
 * frames() and compare the frames at which calls fired, or positions and scales. One test drives
 * startWithTarget(), update() and stop() by hand, where update() takes progress from 0 to 1
 * instead of seconds. The call timing cases sit in a table that feeds one parameterised test.
 */
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

// Delays alternate with calls: Sequence(Delay d0, Call, Delay d1, Call, ...). Each call must fire in the
// frame in which the running total of the delays is reached, at 1/60 s frames.
struct CallTimingCase {
    // Also serves as the test name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<float> delays;
    // One frame number per delay, counted from 1. Must not be empty, since the test reads back().
    std::vector<int> expectedFrames;
};
// googletest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const CallTimingCase& c, std::ostream* os) {
    *os << c.name;
}

// The frame is the running total times 60. ChainedDelays adds up to 0.5, 0.75 and 0.85 s, which
// gives 30, 45 and 51. A zero delay adds no frame, hence 30 twice, but a total of zero still waits
// for frame 1, the first update.
const CallTimingCase kCallTimingCases[] = {
    {"HalfSecond", {0.5f}, {30}},
    {"NoDelayFiresOnFirstFrame", {0.f}, {1}},
    {"OneFrame", {1.f / 60.f}, {1}},
    {"ThirtyFiveHundredths", {0.35f}, {21}},
    {"FadeLength", {0.75f}, {45}},
    {"ThreeSeconds", {3.f}, {180}},
    // Float rounding puts this duration just past the sum of its 1/60 s frames.
    {"FourSecondsAndAFrame", {241.f / 60.f}, {241}},
    {"TwoCallsInOneFrame", {0.5f, 0.f}, {30, 30}},
    {"ChainedDelays", {0.5f, 0.25f, 0.1f}, {30, 45, 51}},
};

class SequenceCallTimingTest : public ActionTest, public ::testing::WithParamInterface<CallTimingCase> {};

TEST_P(SequenceCallTimingTest, CallFiresInTheFrameTheTotalIsReached) {
    const CallTimingCase& c = GetParam();
    std::vector<int> fired;
    std::vector<FiniteTimeAction*> parts;
    for (float delay : c.delays) {
        parts.push_back(DelayTime::create(delay));
        // m_frame is read when the call fires, not when the action is built, so each entry is the
        // firing frame.
        parts.push_back(CallFunc::create([&] { fired.push_back(m_frame); }));
    }
    run(Sequence::create(parts));
    // The 30 extra frames show that no call fires a second time and that the finished sequence is
    // dropped.
    frames(c.expectedFrames.back() + 30);
    EXPECT_EQ(fired, c.expectedFrames);
    EXPECT_EQ(running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, SequenceCallTimingTest, ::testing::ValuesIn(kCallTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SequenceTest = ActionTest;

TEST_F(SequenceTest, SixScaleStepsEachReachTheirTargets) {
    const float targets[] = {1.2f, 0.9f, 1.1f, 0.95f, 1.05f, 1.f};
    std::vector<FiniteTimeAction*> parts;
    for (float target : targets)
        parts.push_back(ScaleTo::create(0.1f, target));
    // The starting scale differs from the first target, so the first step has a real distance to
    // cover.
    m_node->setScale(0.5f);
    run(Sequence::create(parts));
    for (float target : targets) {
        // 0.1 s is 6 frames, so each pass stops on the boundary where one step has arrived and the
        // next has not yet moved the scale.
        frames(6);
        EXPECT_NEAR(m_node->getScaleX(), target, 1e-4f);
    }
    // Compared exactly: the last step must end on the target itself, not on a value close to it.
    EXPECT_EQ(m_node->getScaleX(), 1.f);
    EXPECT_EQ(m_node->getScaleY(), 1.f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(SequenceTest, TimeIsNeitherLostNorDoubledAtBoundaries) {
    // Four moves of 0.25 s that do not fall on frame edges; the node must move at a steady speed.
    std::vector<FiniteTimeAction*> parts;
    for (int i = 0; i < 4; ++i)
        parts.push_back(MoveBy::create(0.25f, Vec2(10, 0)));
    run(Sequence::create(parts));
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        // The node covers 40 units in 60 frames, so frame 15 shows 10 and frame 16 about 10.67. A
        // boundary that swallowed a frame would still show 10 there. ASSERT ends the test at the
        // first wrong frame instead of reporting all that follow.
        ASSERT_NEAR(m_node->getPositionX(), 40.f * static_cast<float>(frame) / 60.f, 1e-3f)
            << "frame " << frame;
    }
    EXPECT_NEAR(m_node->getPositionX(), 40.f, 1e-4f);
}

TEST_F(SequenceTest, NestedSequencesFinishInOrderInTheSameFrame) {
    std::vector<char> order;
    auto* inner =
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { order.push_back('a'); })});
    run(Sequence::create({inner, CallFunc::create([&] { order.push_back('b'); })}));
    // 29 frames leave the 0.5 s delay one frame short. On frame 30 the inner sequence ends, and
    // the outer one must go on to its own call within the same update.
    frames(29);
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
}

TEST_F(SequenceTest, NullEntriesAreLoggedAndSkipped) {
    int calls = 0;
    auto* sequence =
        Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), nullptr, CallFunc::create([&] { ++calls; })});
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(logged("null"));
    // The null entry adds no time and the call is instant, so only the move counts.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    run(sequence);
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_node->getPositionX(), 10.f);
}

TEST_F(SequenceTest, NoActionsGivesNull) {
    // A list with nothing but nulls ends up like an empty one: there is no action to return.
    EXPECT_EQ(Sequence::create({nullptr, nullptr}), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_TRUE(logged("no actions"));
}

TEST_F(SequenceTest, CloneCopiesItsParts) {
    // Were the parts shared, starting the copy on a second node would take them from the first.
    auto* original = Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10))});
    engine::Node* other = makeNode();
    run(original);
    run(original->clone(), other);
    // 60 frames cover both moves. Each node reaches (10, 10) only if each sequence keeps its own
    // moves and starting points.
    frames(60);
    EXPECT_EQ(m_node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
}

TEST_F(SequenceTest, EaseTurningBackReplaysEarlierParts) {
    int calls = 0;
    std::vector<float> first;
    std::vector<float> second;
    auto* sequence = Sequence::create({ProbeAction::create(0.5f, &first), CallFunc::create([&] { ++calls; }),
                                       ProbeAction::create(0.5f, &second)});
    // Started by hand because the test needs progress to go backwards, which stepping frames would
    // not do.
    sequence->startWithTarget(m_node);
    // The sequence lasts 1 s, so 0.75 is past the first probe and the call. The first probe gets
    // just its final 1, and the second gets (0.75 - 0.5) / 0.5 = 0.5.
    sequence->update(0.75f);
    EXPECT_EQ(first, (std::vector<float>{1.f}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second, (std::vector<float>{0.5f}));
    // Progress 0.25 lies in the first half again, so the first probe must go back to 0.25 / 0.5 =
    // 0.5.
    sequence->update(0.25f);
    EXPECT_EQ(first.back(), 0.5f);
    sequence->update(1.f);
    EXPECT_EQ(first.back(), 1.f);
    // Progress has passed the call forwards twice, on the way to 0.75 and on the way to 1, so it
    // has fired twice over the whole path.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(second.back(), 1.f);
    // Pairs with startWithTarget() above, since this sequence was not given to run().
    sequence->stop();
}

TEST_F(SequenceTest, TargetedPartMovesTheOtherNode) {
    engine::Node* other = makeNode();
    int calls = 0;
    // The sequence runs on m_node, but the wrapped move acts on the other node, so m_node must
    // stay at the origin.
    run(Sequence::create({engine::TargetedAction::create(other, MoveBy::create(0.5f, Vec2(0, 20))),
                          CallFunc::create([&] { ++calls; })}));
    frames(15);
    EXPECT_NEAR(other->getPositionY(), 10.f, 1e-3f);
    frames(15);
    EXPECT_EQ(other->getPositionY(), 20.f);
    EXPECT_EQ(m_node->getPosition(), Vec2());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::TargetedAction::create(nullptr, DelayTime::create(1.f)), nullptr);
}

using SpawnTest = ActionTest;

TEST_F(SpawnTest, RunsPartsSideBySideForTheLongestDuration) {
    int calls = 0;
    auto* spawn = Spawn::create(
        {MoveBy::create(0.5f, Vec2(100, 0)), ScaleTo::create(1.f, 3.f), CallFunc::create([&] { ++calls; })});
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.f);
    run(spawn);
    frames(1);
    // An instant part fires in the first frame. The same count at the end shows that it does not
    // fire again while the longer parts go on.
    EXPECT_EQ(calls, 1);
    frames(29);
    // At frame 30 the shorter move is complete and must be exact, while the scale is halfway from
    // 1 to 3. The spawn lives on until its longest part ends at frame 60.
    EXPECT_EQ(m_node->getPositionX(), 100.f);
    EXPECT_NEAR(m_node->getScaleX(), 2.f, 1e-4f);
    EXPECT_EQ(running(), 1u);
    frames(30);
    EXPECT_EQ(m_node->getScaleX(), 3.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(SpawnTest, SequenceInsideFiresOnTime) {
    int firedAt = 0;
    run(Spawn::create(
        {Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { firedAt = m_frame; })}),
         DelayTime::create(1.f)}));
    frames(59);
    // The inner sequence ends halfway through the spawn, and its call must fire then, not when the
    // spawn itself finishes.
    EXPECT_EQ(firedAt, 30);
    EXPECT_EQ(running(), 1u);
    frames(1);
    EXPECT_EQ(running(), 0u);
}

TEST_F(SpawnTest, NullEntriesAreSkippedAndNoneGivesNull) {
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    auto* spawn = Spawn::create({nullptr, DelayTime::create(0.25f)});
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.25f);
    EXPECT_TRUE(logged("null"));
}

}  // namespace
}  // namespace vftest
