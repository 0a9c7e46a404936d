// Lookups that run in steady frames must not allocate once what they look for exists: timer names, file
// names, pause bookkeeping for nodes leaving the stage, and touches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

namespace {

using engine::Scheduler;

// The std::function is built from the caller's lambda before this body starts, so whatever that
// conversion allocates comes before the first reading and is not counted.
long allocationsDuring(const std::function<void()>& work) {
    const long before = vftest::allocationCount();
    work();
    return vftest::allocationCount() - before;
}

TEST(LookupAllocationTest, TimerNamesOfAnyLengthAreLookedUpWithoutAllocating) {
    Scheduler scheduler;
    int target = 0;
    // The lengths are 1, 15 and 43. Common std::string implementations keep short text in their
    // own buffer, so a lookup that copied its key into a string might show up only with the
    // longest name.
    const char* const names[] = {"t", "fifteen-chars-x", "a-timer-name-longer-than-fifteen-characters"};
    for (const char* name : names)
        scheduler.schedule([](float) {}, &target, name, 1.f, Scheduler::kRepeatForever, 0.f, false);
    // A failing expectation builds its message inside the measured work, so it can raise the count
    // as well.
    const long allocations = allocationsDuring([&] {
        for (const char* name : names) {
            EXPECT_TRUE(scheduler.isScheduled(name, &target));
            EXPECT_FALSE(scheduler.isScheduled("another-timer-name-longer-than-fifteen", &target));
            scheduler.unschedule("no-such-timer-with-a-long-name", &target);
        }
        // Cancelling a timer that exists must not allocate either. It comes after the loop because
        // every pass expects its name to be scheduled.
        scheduler.unschedule("a-timer-name-longer-than-fifteen-characters", &target);
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_FALSE(scheduler.isScheduled("a-timer-name-longer-than-fifteen-characters", &target));
}

TEST(LookupAllocationTest, TargetsWithoutTimersLeaveAndComeBackWithoutAllocating) {
    Scheduler scheduler;
    // Built before the measurement, so that its own storage is not counted.
    std::vector<int> targets(100);
    const long allocations = allocationsDuring([&] {
        for (int& target : targets) {
            // None of these targets has a timer, so pausing must leave no record behind. A record
            // kept per target would show up as allocations over a hundred different addresses.
            scheduler.pauseTargetIfKnown(&target);
            scheduler.resumeTarget(&target);
            scheduler.removeTarget(&target);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_FALSE(scheduler.isTargetPaused(&targets.front()));
}

TEST(LookupAllocationTest, FileNamesSeenBeforeAreResolvedWithoutAllocating) {
    vftest::TempDir scratch("vf-lookups");
    const std::string relative = "Content/a-picture-name-longer-than-fifteen.png";
    const std::string inRoot = scratch.write("res/" + relative, "p");
    const std::string absolute = scratch.write("elsewhere/an-absolute-file.png", "a");
    engine::FileUtils files;
    files.setResourceRoot((scratch / "res").string());
    // The first lookups may allocate, so they run before the measurement. Both names are longer
    // than 15 characters, so that a copied key or result would be likely to reach the heap.
    ASSERT_EQ(files.cachedFullPath(relative), inRoot);
    ASSERT_EQ(files.cachedFullPath(absolute), absolute);
    const long allocations = allocationsDuring([&] {
        EXPECT_EQ(files.cachedFullPath(relative), inRoot);
        EXPECT_EQ(files.cachedFullPath(absolute), absolute);
        EXPECT_TRUE(files.isFileExist(relative));
    });
    EXPECT_EQ(allocations, 0);
}

struct Tapped : engine::TouchDelegate {
    bool onTouchBegan(engine::Touch*) override {
        ++taps;
        return true;
    }
    int taps = 0;
};

TEST(LookupAllocationTest, TapsAfterTheFirstAllocateNothing) {
    engine::TouchDispatcher dispatcher;
    Tapped handler;
    dispatcher.addTargetedDelegate(&handler, 0, true);
    // One whole tap outside the measurement lets the dispatcher set up whatever it keeps for later
    // touches.
    dispatcher.touchBegan(1, {1, 1});
    dispatcher.touchEnded(1, {1, 1});
    const long allocations = allocationsDuring([&] {
        // Ten taps, each with an id not used before, so reuse cannot depend on the same id
        // returning. With the tap above, the handler counts 11.
        for (int id = 2; id < 12; ++id) {
            dispatcher.touchBegan(id, {2, 2});
            dispatcher.touchMoved(id, {3, 3});
            dispatcher.touchEnded(id, {3, 3});
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(handler.taps, 11);
}

}  // namespace
