/*
 * Drives a Scheduler by hand, one fixed step at a time, and checks on which frame and in which
 * order its callbacks run. Tests share a fixture whose frame counter is advanced just before each
 * update, so a callback can record the frame it ran in, and whose journal collects the order of
 * calls. Timers are identified by target and key together, per-frame updates by target alone. The
 * later tests change the schedule from inside running callbacks, pause targets, pass null
 * arguments and look keys up through string views.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace {

using engine::Scheduler;
// 1/60 has no exact float value, so the frame numbers expected below also require that accumulated
// rounding does not move a call to a neighbouring frame.
constexpr float kStep = 1.f / 60.f;

class SchedulerTest : public testing::Test {
protected:
    // The counter moves before the update, so callbacks see frames numbered from 1. It is not
    // reset between calls: run(20) followed by run(100) ends at frame 120.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            scheduler.update(kStep);
        }
    }
    Scheduler scheduler;
    int frame = 0;
    std::vector<std::string> journal;
    int a = 0, b = 0, c = 0;  // targets: only their addresses matter
};

// The calls are mixed on purpose: a's timer is scheduled first of all and still has to wait for
// the three updates. Updates then keep their own order c, a, b, and timers theirs, a before c.
TEST_F(SchedulerTest, PerFrameUpdatesRunInSchedulingOrderThenTimersInSchedulingOrder) {
    scheduler.schedule([&](float) { journal.push_back("a.timer"); }, &a, "t", 0.f, Scheduler::kRepeatForever,
                       0.f, false);
    scheduler.scheduleUpdate(
        &c, [&](float) { journal.push_back("c.update"); }, false);
    scheduler.schedule([&](float) { journal.push_back("c.timer"); }, &c, "t", 0.f, Scheduler::kRepeatForever,
                       0.f, false);
    scheduler.scheduleUpdate(
        &a, [&](float) { journal.push_back("a.update"); }, false);
    scheduler.scheduleUpdate(
        &b, [&](float) { journal.push_back("b.update"); }, false);
    // A second frame shows that the order stays the same from one frame to the next.
    run(2);
    const std::vector<std::string> oneFrame{"c.update", "a.update", "b.update", "a.timer", "c.timer"};
    std::vector<std::string> expected = oneFrame;
    expected.insert(expected.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(journal, expected);
}

// One row of the timer table. The field repeat counts the calls after the first, so 2 means three
// calls. A delay above zero takes the place of the first interval: with interval 0.25 and delay 1,
// the first call comes at frame 60 and the next at 75, not at 75 and 90. An interval of 0 means
// every frame.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> firingFrames;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimerCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerTimerTable : public SchedulerTest, public testing::WithParamInterface<TimerCase> {};

// The limited rows run for more frames than their last call needs, so an extra call would appear
// in the list. Afterwards the key must be gone for them and still be there for the timers that
// repeat forever.
TEST_P(SchedulerTimerTable, FiresOnTheExpectedFramesThenRemovesItself) {
    const TimerCase& tc = GetParam();
    std::vector<int> fired;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &a, "t", tc.interval, tc.repeat, tc.delay,
                       false);
    run(tc.frames);
    EXPECT_EQ(fired, tc.firingFrames);
    const bool forever = tc.repeat == Scheduler::kRepeatForever;
    EXPECT_EQ(scheduler.isScheduled("t", &a), forever);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTable,
    testing::Values(TimerCase{"EveryFrameForever", 0.f, Scheduler::kRepeatForever, 0.f, 4, {1, 2, 3, 4}},
                    TimerCase{"EveryFrameRepeatTwice", 0.f, 2, 0.f, 6, {1, 2, 3}},
                    TimerCase{"OnceAfterHalfASecond", 0.f, 0, 0.5f, 40, {30}},
                    TimerCase{"OnceAfterOneSecond", 0.f, 0, 1.f, 70, {60}},
                    TimerCase{
                        "QuarterSecondForever", 0.25f, Scheduler::kRepeatForever, 0.f, 60, {15, 30, 45, 60}},
                    TimerCase{"DelayThenIntervalRepeatOnce", 0.25f, 1, 1.f, 120, {60, 75}},
                    TimerCase{"DelayThenEveryFrame", 0.f, 2, 0.1f, 12, {6, 7, 8}},
                    TimerCase{"TenthOfASecondForTenSeconds", 0.1f, 99, 0.f, 620,
                              [] {
                                  // 99 repeats after the first call make 100 calls, and 0.1 s is 6
                                  // steps, so the last one falls on frame 600 of 620. Over so many
                                  // calls, rounding error that piled up would push some call off
                                  // its multiple of 6.
                                  std::vector<int> v;
                                  for (int i = 1; i <= 100; ++i)
                                      v.push_back(i * 6);
                                  return v;
                              }()}),
    [](const testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

// 1.1 s covers four whole intervals of 0.25 s and leaves 0.1 s over. Each of the four calls is
// given the interval as its dt, not the length of the whole step.
TEST_F(SchedulerTest, ALongStepFiresOncePerIntervalItCovers) {
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, &a, "t", 0.25f, Scheduler::kRepeatForever, 0.f,
                       false);
    scheduler.update(1.1f);
    EXPECT_EQ(dts, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    scheduler.update(0.15f);  // 0.1 left over + 0.15 reaches the next interval
    EXPECT_EQ(dts.size(), 5u);
}

TEST_F(SchedulerTest, TimerCancelledInsideItsOwnCallFinishesTheCallAndNeverRunsAgain) {
    int calls = 0;
    std::string capturedState(64, 'x');  // heap state owned by the closure; ASan sees any early destruction
    scheduler.schedule(
        [&, capturedState](float) {
            ++calls;
            // The closure goes on to read its captured string after this line, so the scheduler
            // has to keep the callback alive until the call returns, although the key is already
            // cancelled.
            scheduler.unschedule("t", &a);
            journal.push_back(capturedState.substr(0, 1));
        },
        &a, "t", 0.f, Scheduler::kRepeatForever, 0.f, false);
    run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(journal, std::vector<std::string>{"x"});
    EXPECT_FALSE(scheduler.isScheduled("t", &a));
}

// The update of a runs first because it was scheduled first. It cancels one entry later in the
// same pass, b's update, and one in the timer pass that follows. Neither may run even in the first
// frame, while a itself carries on into the second.
TEST_F(SchedulerTest, EntriesCancelledEarlierInTheFrameAreSkipped) {
    scheduler.scheduleUpdate(
        &a,
        [&](float) {
            journal.push_back("a.update");
            scheduler.unscheduleUpdate(&b);
            scheduler.unscheduleAllForTarget(&c);
        },
        false);
    scheduler.scheduleUpdate(
        &b, [&](float) { journal.push_back("b.update"); }, false);
    scheduler.schedule([&](float) { journal.push_back("c.timer"); }, &c, "t", 0.f, Scheduler::kRepeatForever,
                       0.f, false);
    run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "a.update"}));
}

TEST_F(SchedulerTest, EntriesScheduledDuringAFrameStartInTheNextOne) {
    scheduler.scheduleUpdate(
        &a,
        [&](float) {
            journal.push_back("a.update@" + std::to_string(frame));
            // Both entries are added while frame 1 is still in its update pass. The timer pass has
            // yet to come at that point, but b's timer must wait for frame 2 all the same.
            if (frame == 1) {
                scheduler.scheduleUpdate(
                    &b, [&](float) { journal.push_back("b.update@" + std::to_string(frame)); }, false);
                scheduler.schedule([&](float) { journal.push_back("b.timer@" + std::to_string(frame)); }, &b,
                                   "t", 0.f, Scheduler::kRepeatForever, 0.f, false);
            }
        },
        false);
    run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update@1", "a.update@2", "b.update@2", "b.timer@2"}));
}

TEST_F(SchedulerTest, AOneShotThatReschedulesItsOwnKeyRunsAgain) {
    std::vector<int> fired;
    // The lambda refers to the std::function that holds it, so this variable must outlive each run
    // that can still call it.
    std::function<void(float)> once = [&](float) {
        fired.push_back(frame);
        // A timer without repeats is already removed when its only call runs, so this adds a new
        // timer under the free key, and the end of the call must not remove it. The new delay
        // counts from the current frame: 0.1 s is 6 steps, giving 6, 12 and 18. The third call
        // schedules nothing, and the remaining 12 frames would reveal a fourth.
        if (fired.size() < 3) scheduler.schedule(once, &a, "again", 0.f, 0, 0.1f, false);
    };
    scheduler.schedule(once, &a, "again", 0.f, 0, 0.1f, false);
    run(30);
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
}

// Target and key are the same in both calls, so one timer remains. Two frames give two entries,
// both from the second callback.
TEST_F(SchedulerTest, SchedulingAnExistingKeyReplacesTheTimer) {
    scheduler.schedule([&](float) { journal.push_back("old"); }, &a, "k", 0.f, Scheduler::kRepeatForever, 0.f,
                       false);
    scheduler.schedule([&](float) { journal.push_back("new"); }, &a, "k", 0.f, Scheduler::kRepeatForever, 0.f,
                       false);
    run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"new", "new"}));
}

TEST_F(SchedulerTest, PausedTargetsDoNotAdvanceAndResumeWhereTheyStopped) {
    std::vector<int> fired;
    int updates = 0;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &a, "t", 0.5f, Scheduler::kRepeatForever, 0.f,
                       false);
    scheduler.scheduleUpdate(
        &a, [&](float) { ++updates; }, false);
    int otherTicks = 0;
    scheduler.scheduleUpdate(
        &b, [&](float) { ++otherTicks; }, false);
    // 20 of the 30 steps that make up 0.5 s pass before the pause. The next 100 frames must not
    // count for a, while b goes on and reaches 120 updates. After the resume the 10 missing steps
    // end at frame 20 + 100 + 10 = 130.
    run(20);
    scheduler.pauseTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    EXPECT_FALSE(scheduler.isTargetPaused(&b));
    run(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(otherTicks, 120);
    scheduler.resumeTarget(&a);
    run(10);
    EXPECT_EQ(fired, std::vector<int>{130});  // 30 unpaused frames = 0.5 s
    EXPECT_EQ(updates, 30);
}

TEST_F(SchedulerTest, PauseStateBelongsToTheTarget) {
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &a, "first", 0.f, Scheduler::kRepeatForever, 0.f, false);
    // The last argument asks for a paused start. It affects the timer scheduled before it as well,
    // because pausing is kept per target and not per timer.
    scheduler.schedule([&](float) { ++calls; }, &a, "second", 0.f, Scheduler::kRepeatForever, 0.f, true);
    run(2);
    EXPECT_EQ(calls, 0) << "scheduling paused pauses the whole target";
    // Passing false here does not resume a target that is already paused.
    scheduler.schedule([&](float) { ++calls; }, &a, "third", 0.f, Scheduler::kRepeatForever, 0.f, false);
    run(2);
    EXPECT_EQ(calls, 0) << "a paused target stays paused";
    // Cancelling the timers leaves the pause in place. It is removeTarget that forgets it, so a
    // later timer on the same address starts unpaused and runs in the next frame.
    scheduler.unscheduleAllForTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    scheduler.removeTarget(&a);
    EXPECT_FALSE(scheduler.isTargetPaused(&a));
    scheduler.schedule([&](float) { ++calls; }, &a, "fresh", 0.f, Scheduler::kRepeatForever, 0.f, false);
    run(1);
    EXPECT_EQ(calls, 1);
}

// Both targets use the key "t", so this also shows that the same key on another target is a
// different timer.
TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargetsAlone) {
    int aCalls = 0, bCalls = 0;
    scheduler.schedule([&](float) { ++aCalls; }, &a, "t", 0.f, Scheduler::kRepeatForever, 0.f, false);
    scheduler.scheduleUpdate(
        &a, [&](float) { ++aCalls; }, false);
    scheduler.schedule([&](float) { ++bCalls; }, &b, "t", 0.f, Scheduler::kRepeatForever, 0.f, false);
    scheduler.unscheduleAllForTarget(&a);
    run(2);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(bCalls, 2);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&a));
    EXPECT_TRUE(scheduler.isScheduled("t", &b));
}

// With one repeat there are two calls. The timer is still listed during the first and already
// removed during the second, which is what lets a callback schedule its own key again. The third
// frame must add no entry.
TEST_F(SchedulerTest, ALimitedTimerIsGoneDuringItsLastCall) {
    std::vector<bool> scheduledDuringCall;
    scheduler.schedule([&](float) { scheduledDuringCall.push_back(scheduler.isScheduled("t", &a)); }, &a, "t",
                       0.f, 1, 0.f, false);
    run(3);
    EXPECT_EQ(scheduledDuringCall, (std::vector<bool>{true, false}));
}

TEST_F(SchedulerTest, NullTargetOrCallbackIsLoggedAndIgnored) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one has to be put back before that
    // vector goes out of scope.
    auto previous = engine::setLogSink(
        [&](engine::LogLevel, const char*, const std::string& line) { lines.push_back(line); });
    // A null callback, a null target and an empty update callback: each is reported with one line,
    // hence the three lines expected below.
    scheduler.schedule(nullptr, &a, "t", 0.f, 0, 0.f, false);
    scheduler.schedule([](float) {}, nullptr, "t", 0.f, 0, 0.f, false);
    scheduler.scheduleUpdate(&a, Scheduler::Callback(), false);
    engine::setLogSink(previous);
    // Runs a frame to show that no empty callback was kept, since calling one would throw.
    run(1);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_FALSE(scheduler.isScheduled("t", &a));
    EXPECT_FALSE(scheduler.isUpdateScheduled(&a));
}

// Keys are looked up by view: a key is found whatever its length (short ones fit in a string's own
// buffer, longer ones do not), only as a whole, and from a view into a longer text that has no
// terminator where the key ends.
TEST_F(SchedulerTest, KeysOfEveryLengthAreFoundByViewAndOnlyWhole) {
    const std::string text = "tick-a-timer-name-far-longer-than-fifteen-characters";
    // The lengths lie on both sides of 15 and 16, where common std::string implementations change
    // from their own buffer to the heap. The last is the whole text of 52 characters.
    for (size_t length :
         {size_t{1}, size_t{4}, size_t{15}, size_t{16}, size_t{17}, size_t{40}, text.size()}) {
        SCOPED_TRACE(length);
        const std::string_view key(text.data(), length);
        int calls = 0;
        scheduler.schedule([&](float) { ++calls; }, &a, key, 0.f, Scheduler::kRepeatForever, 0.f, false);
        // Looked up through a separate copy, so a match has to come from the characters and not
        // from the address of the view.
        EXPECT_TRUE(scheduler.isScheduled(std::string(key), &a));
        EXPECT_FALSE(scheduler.isScheduled(key, &b));
        // A key of one character has no shorter neighbour but the empty one, and the full text has
        // no longer one, so these two checks skip the ends of the range.
        if (length > 1) {
            EXPECT_FALSE(scheduler.isScheduled(key.substr(0, length - 1), &a));
        }
        if (length < text.size()) {
            EXPECT_FALSE(scheduler.isScheduled(std::string_view(text.data(), length + 1), &a));
        }
        run(1);
        EXPECT_EQ(calls, 1);
        // Needed for the next length too: the key of 15 characters, if left scheduled, would be
        // found when the round for 16 checks that its shorter neighbour is absent.
        scheduler.unschedule(key, &a);
        EXPECT_FALSE(scheduler.isScheduled(key, &a));
        run(1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SchedulerTest, ATimerKeepsItsOwnCopyOfTheKey) {
    std::string key = "a-key-longer-than-fifteen-characters";
    scheduler.schedule([](float) {}, &a, key, 0.f, Scheduler::kRepeatForever, 0.f, false);
    // Overwrites the characters without changing the length. A timer that had kept only a view of
    // the caller's string would now answer to the x's and no longer to the original key.
    key.assign(key.size(), 'x');
    EXPECT_TRUE(scheduler.isScheduled("a-key-longer-than-fifteen-characters", &a));
    EXPECT_FALSE(scheduler.isScheduled(key, &a));

    std::vector<std::string> lines;
    auto previous = engine::setLogSink(
        [&](engine::LogLevel, const char*, const std::string& line) { lines.push_back(line); });
    // The view covers 4 of the 9 characters. A message that read the key up to its terminator
    // would say "tick-tock", so the closing quote in the search below matters.
    scheduler.schedule(nullptr, &a, std::string_view("tick-tock", 4), 0.f, 0, 0.f, false);
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"tick\""), std::string::npos) << lines[0];
}

// What a node leaving the stage uses: it schedules later timers paused itself, so only what the target
// already has needs pausing, and a target without any must get no pause record.
TEST_F(SchedulerTest, PausingWhatIsKnownLeavesTargetsWithoutTimersAlone) {
    // Called before a has any timer, so it must leave nothing behind. The timer scheduled
    // afterwards running in the next frame confirms it.
    scheduler.pauseTargetIfKnown(&a);
    EXPECT_FALSE(scheduler.isTargetPaused(&a));
    int timerCalls = 0, updates = 0;
    scheduler.schedule([&](float) { ++timerCalls; }, &a, "t", 0.f, Scheduler::kRepeatForever, 0.f, false);
    scheduler.scheduleUpdate(
        &b, [&](float) { ++updates; }, false);
    run(1);
    EXPECT_EQ(timerCalls, 1);

    // Either kind of entry makes a target known: a has only a timer, b only a per-frame update.
    scheduler.pauseTargetIfKnown(&a);
    scheduler.pauseTargetIfKnown(&b);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    EXPECT_TRUE(scheduler.isTargetPaused(&b));
    run(2);
    EXPECT_EQ(timerCalls, 1);
    EXPECT_EQ(updates, 1);
    scheduler.resumeTarget(&a);
    scheduler.resumeTarget(&b);
    run(1);
    EXPECT_EQ(timerCalls, 2);
    EXPECT_EQ(updates, 2);

    // A timer that has just unscheduled itself (still listed until the frame ends) does not count.
    bool pausedAfter = true;
    scheduler.schedule(
        [&](float) {
            scheduler.unscheduleAllForTarget(&c);
            scheduler.pauseTargetIfKnown(&c);
            // Read inside the call, while the cancelled entry is still listed; after the frame
            // this would no longer test that case.
            pausedAfter = scheduler.isTargetPaused(&c);
        },
        &c, "once", 0.f, Scheduler::kRepeatForever, 0.f, false);
    run(1);
    EXPECT_FALSE(pausedAfter);
}

}  // namespace
