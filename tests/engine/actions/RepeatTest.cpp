/*
 * Checks how Repeat and RepeatForever cut running time into laps, by stepping a node frame by
 * frame and noting when inner callbacks fire or where the node ends up. A test hands an action to
 * run(), advances with frames(), and then reads m_node, running() or its own counters. The
 * expected numbers rest on frames of 1/60 s, so 0.25 s is 15 frames and 0.5 s is 30.
 */
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::Repeat;
using engine::RepeatForever;
using engine::RotateBy;
using engine::Sequence;
using engine::Vec2;

class RepeatTimesTest : public ActionTest, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(RepeatTimesTest, RunsExactlyThatManyLapsOnTime) {
    const unsigned int times = GetParam();
    std::vector<int> fired;
    run(Repeat::create(Sequence::create({MoveBy::create(0.25f, Vec2(10, 0)),
                                         CallFunc::create([&] { fired.push_back(m_frame); })}),
                       times));
    // The 60 spare frames would expose an extra lap: for 3 laps the calls are due at 15, 30 and
    // 45, and the run goes on to frame 105.
    frames(static_cast<int>(times) * 15 + 60);
    std::vector<int> expected;
    for (unsigned int lap = 1; lap <= times; ++lap)
        expected.push_back(static_cast<int>(lap) * 15);
    EXPECT_EQ(fired, expected);
    // Each lap restarts the move from where the last one ended.
    EXPECT_NEAR(m_node->getPositionX(), 10.f * static_cast<float>(times), 1e-3f);
    EXPECT_EQ(running(), 0u);
}

// One lap covers the case without a restart; the larger counts chain several.
INSTANTIATE_TEST_SUITE_P(Actions, RepeatTimesTest, ::testing::Values(1u, 2u, 3u, 7u));

using RepeatTest = ActionTest;

TEST_F(RepeatTest, TwiceIsDoneAfterTheSecondLap) {
    run(Repeat::create(MoveBy::create(0.5f, Vec2(0, 10)), 2));
    // Two laps of 30 frames end at frame 60, so at 59 the action must still be running.
    frames(59);
    EXPECT_EQ(running(), 1u);
    frames(1);
    EXPECT_EQ(running(), 0u);
    EXPECT_NEAR(m_node->getPositionY(), 20.f, 1e-4f);
}

TEST_F(RepeatTest, HugeCountKeepsGoingWithoutOverflowOrDrift) {
    int calls = 0;
    int lastFrame = 0;
    auto* repeat = Repeat::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                                        ++calls;
                                                        lastFrame = m_frame;
                                                    })}),
                                  4294967294u);
    // The total is about 2147483647 s. Floats of that size are 128 apart, so the tolerance has to
    // leave room for rounding.
    EXPECT_NEAR(repeat->getDuration(), 0.5 * 4294967294.0, 1e3);
    run(repeat);
    frames(36000);  // ten minutes: laps still land on their frames
    EXPECT_EQ(calls, 1200);
    EXPECT_EQ(lastFrame, 36000);
    EXPECT_EQ(repeat->getCompletedLaps(), 1200u);
    EXPECT_EQ(running(), 1u);
}

TEST_F(RepeatTest, InstantInnerRunsAllLapsAtOnce) {
    int calls = 0;
    // An inner action without duration cannot spread its laps over time, so all three run in the
    // first frame.
    run(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    frames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(running(), 0u);
}

TEST_F(RepeatTest, NullInnerGivesNull) {
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(logged("null"));
}

using RepeatForeverTest = ActionTest;

TEST_F(RepeatForeverTest, LapsStayOnTheirFramesAndNeverFinish) {
    std::vector<int> fired;
    run(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { fired.push_back(m_frame); })})));
    frames(300);
    std::vector<int> expected;
    // 300 frames hold ten laps of 30, with the last call on frame 300 itself.
    for (int lap = 1; lap <= 10; ++lap)
        expected.push_back(lap * 30);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(running(), 1u);
}

TEST_F(RepeatForeverTest, CarriesTimePastTheLapEndIntoTheNextLap) {
    // 0.41 s laps end between frames; the time past each end must not be dropped.
    run(RepeatForever::create(RotateBy::create(0.41f, 360.f)));
    frames(60);
    // 60 frames are 1 s, so the node turns 360 / 0.41, about 878 degrees. Rounding each lap up to
    // 25 whole frames would leave it near 866.
    EXPECT_NEAR(m_node->getRotation(), 360.f / 0.41f, 1e-2f);
}

TEST_F(RepeatForeverTest, ZeroLengthInnerRunsOneLapPerFrame) {
    int calls = 0;
    // One lap per frame keeps an endless repeat of nothing from looping forever inside a single
    // update.
    run(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatForeverTest, InsideASequenceHoldsItForever) {
    int after = 0;
    int laps = 0;
    run(Sequence::create({RepeatForever::create(Sequence::create(
                              {DelayTime::create(0.25f), CallFunc::create([&] { ++laps; })})),
                          CallFunc::create([&] { ++after; })}));
    frames(60);
    // A lap takes 15 frames, so four fit into 60, while the outer sequence never gets past its
    // first part.
    EXPECT_EQ(laps, 4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(running(), 1u);
}

}  // namespace
}  // namespace vftest
