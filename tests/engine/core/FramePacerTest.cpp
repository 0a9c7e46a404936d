/*
 * Checks how many game frames fall due at a given time, with times passed in as plain numbers so
 * that no real clock is involved. The pacer remembers what it has handed out, so each framesDue
 * call depends on the ones before it. A new or restarted pacer owes one frame at once.
 */
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;

constexpr double kFrame = FramePacer::kFrameSeconds;

TEST(FramePacer, RunsOneFramePerSixtiethOfASecond) {
    FramePacer pacer(10.0);
    EXPECT_EQ(pacer.framesDue(10.0), 1);
    EXPECT_EQ(pacer.framesDue(10.0), 0);
    EXPECT_NEAR(pacer.secondsUntilNextFrame(10.0), kFrame - FramePacer::kSlackSeconds, 1e-9);
    int frames = 1;
    for (int step = 1; step <= 600; ++step)
        frames += pacer.framesDue(10.0 + step * 0.001);
    EXPECT_EQ(frames, 37);  // 0.6 s: frames at 0, 1/60, ..., 36/60
}

TEST(FramePacer, AFastDisplayDoesNotSpeedTheGameUp) {
    FramePacer pacer(0.0);
    int frames = 0;
    for (int vblank = 0; vblank < 144; ++vblank)
        frames += pacer.framesDue(vblank / 144.0);
    // The 144 calls span just under one second and the 60 frames lie at 0, 1/60 and so on up to
    // 59/60, so most calls return 0.
    EXPECT_EQ(frames, 60);
}

TEST(FramePacer, VsyncJitterOnASixtyHertzDisplayStillGivesOneFramePerVblank) {
    FramePacer pacer(0.0);
    const double jitter[] = {0.0, -0.0015, 0.001, -0.001, 0.0015};
    // Calls that come up to 1.5 ms early must already get their frame; otherwise one vblank would
    // return 0 and a later one 2.
    for (int vblank = 0; vblank < 120; ++vblank)
        EXPECT_EQ(pacer.framesDue(vblank * kFrame + jitter[vblank % 5]), 1) << vblank;
}

TEST(FramePacer, CatchesUpAFewFramesThenDropsTheBacklog) {
    FramePacer pacer(0.0);
    EXPECT_EQ(pacer.framesDue(0.0), 1);
    EXPECT_EQ(pacer.framesDue(3 * kFrame), 3);
    // Nearly 300 frames are owed at this point; those beyond the limit are forgotten, so the next
    // call gets 0.
    EXPECT_EQ(pacer.framesDue(5.0), FramePacer::kMaxCatchUp);
    EXPECT_EQ(pacer.framesDue(5.0), 0);
    EXPECT_EQ(pacer.framesDue(5.0 + kFrame), 1);
}

TEST(FramePacer, ARestartForgetsTheTimeAway) {
    FramePacer pacer(0.0);
    EXPECT_EQ(pacer.framesDue(0.0), 1);
    pacer.restart(30.0);
    EXPECT_EQ(pacer.framesDue(30.0), 1);
    EXPECT_EQ(pacer.framesDue(30.0), 0);
    EXPECT_EQ(pacer.framesDue(30.0 + kFrame), 1);
}

}  // namespace
