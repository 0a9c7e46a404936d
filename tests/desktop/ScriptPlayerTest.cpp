/*
 * Parses short scripts, plays them frame by frame through ScriptPlayer and compares the calls that
 * reach the target with an expected list. RecordingTarget writes each call down with the frame the
 * test has set, so that number must be set before playFrame() is called. Most tests use play(),
 * which runs from frame 0; the last two call playFrame() themselves to pick the frames. Expected
 * frames follow from 60 frames per second.
 */
#include "desktop/host/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "autoplay/ScriptTarget.h"
#include "desktop/host/ScriptParser.h"
#include "support/EnginePrinters.h"

namespace {

// Writes each call as "frame: what".
class RecordingTarget : public ScriptTarget {
public:
    int64_t frame = 0;
    std::vector<std::string> calls;

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& at) override {
        // Indexed by the phase's numeric value, so the words must stay in the order of the
        // TouchPhase values.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        char line[96];
        // %g drops trailing zeros, so a coordinate of 10.0 is recorded as "10", which the expected
        // lists rely on.
        std::snprintf(line, sizeof line, "%s %d %g %g", names[static_cast<int>(phase)], id, at.x, at.y);
        add(line);
    }
    void back() override { add("back"); }
    void background() override { add("background"); }
    void foreground() override { add("foreground"); }
    void adLoaded(int type) override { add("loaded " + std::to_string(type)); }
    void adFailed(int code, int type) override {
        add("failed " + std::to_string(code) + " " + std::to_string(type));
    }
    void adShown(int type) override { add("shown " + std::to_string(type)); }
    void adDismissed(int type) override { add("dismissed " + std::to_string(type)); }
    void resize(int width, int height) override {
        add("resize " + std::to_string(width) + "x" + std::to_string(height));
    }

private:
    void add(const std::string& what) { calls.push_back(std::to_string(frame) + ": " + what); }
};

// Plays frames 0 to frames - 1 and expects the script to be finished by then, so the count must go
// past the last event: one at 2 s falls on frame 120 and needs 121 frames.
std::vector<std::string> play(const std::string& script, int64_t frames) {
    std::vector<ScriptEvent> events;
    std::string error;
    // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(ScriptParser::parse(script, "s", events, error)) << error;
    ScriptPlayer player(events);
    RecordingTarget target;
    for (target.frame = 0; target.frame < frames; ++target.frame)
        player.playFrame(target.frame, target);
    EXPECT_TRUE(player.isFinished());
    return target.calls;
}

using Calls = std::vector<std::string>;

// Times between two frames round up: 0.001 s is 0.06 of a frame and gives frame 1, while 0.5 s is
// exactly frame 30.
TEST(ScriptPlayerFrames, AnEventComesJustBeforeTheFirstFrameStartingAtOrAfterItsTime) {
    const std::pair<double, int64_t> table[] = {{0.0, 0},  {0.001, 1}, {1.0 / 60.0, 1},   {0.05, 3},
                                                {0.5, 30}, {1.0, 60},  {86400.0, 5184000}};
    for (const auto& [seconds, frame] : table)
        EXPECT_EQ(ScriptPlayer::frameAt(seconds), frame) << seconds;
}

// The options and scripts refuse such times; should one come anyway, it gives a frame in range
// (the latest a drag may end) rather than an undefined conversion.
TEST(ScriptPlayerFrames, TimesOutsideTheRunStayWithinIt) {
    // The ceiling is 90000 s, a full day plus an hour's drag, or 5400000 frames. 89999.5 s lies
    // just under it and converts normally to 5399970; negative times and NaN give frame 0.
    const std::pair<double, int64_t> table[] = {
        {-3.0, 0}, {std::nan(""), 0}, {89999.5, 5399970}, {1e308, 5400000}, {2e17, 5400000}};
    for (const auto& [seconds, frame] : table)
        EXPECT_EQ(ScriptPlayer::frameAt(seconds), frame) << seconds;
}

TEST(ScriptPlayer, ATapIsADownAndAnUpThreeFramesLater) {
    EXPECT_EQ(play("0.5 tap 100 200", 40), (Calls{"30: began 0 100 200", "33: ended 0 100 200"}));
}

// 0.1 s is six frames, so each frame covers a sixth of the way, 10 across and 5 down. Frame 6 ends
// the touch at the target without a move of its own.
TEST(ScriptPlayer, ADragMovesOnEveryFrameBetweenItsEnds) {
    EXPECT_EQ(play("0 drag 0 0 60 30 0.1", 10),
              (Calls{"0: began 0 0 0", "1: moved 0 10 5", "2: moved 0 20 10", "3: moved 0 30 15",
                     "4: moved 0 40 20", "5: moved 0 50 25", "6: ended 0 60 30"}));
}

// A cancel line has no coordinates, so the player supplies the finger's last position: finger 2
// was moved to (60, 60) and is cancelled there. Finger 4 never went down and gets 0 0.
TEST(ScriptPlayer, FingersKeepTheirIdsAndACancelHappensWhereTheFingerIs) {
    EXPECT_EQ(
        play("0 down 1 10 10\n0 down 2 50 50\n0.1 move 2 60 60\n0.2 cancel 2\n0.2 up 1 11 11\n0.3 cancel 4",
             20),
        (Calls{"0: began 1 10 10", "0: began 2 50 50", "6: moved 2 60 60", "12: cancelled 2 60 60",
               "12: ended 1 11 11", "18: cancelled 4 0 0"}));
}

// The resize is written last but comes at frame 90, before the dismissal at 120, because the
// parser sorts by time. The three ad calls at frame 60 keep their written order.
TEST(ScriptPlayer, KeysForegroundAdCallbacksAndResizesPassThrough) {
    EXPECT_EQ(play("0 back\n0 background\n0.5 foreground\n1 ad-loaded 1\n1 ad-failed 3 0\n1 ad-shown 0\n2 "
                   "ad-dismissed 0\n1.5 resize 800 600",
                   121),
              (Calls{"0: back", "0: background", "30: foreground", "60: loaded 1", "60: failed 3 0",
                     "60: shown 0", "90: resize 800x600", "120: dismissed 0"}));
}

// The events belong to frames 0 and 30, yet the first call is for frame 40: both must arrive in
// that one call, in order, and not be dropped.
TEST(ScriptPlayer, StepsOfAnEarlierFrameAreDeliveredWhenPlayingStartsLate) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("0 back\n0.5 background", "s", events, error));
    ScriptPlayer player(events);
    RecordingTarget target;
    target.frame = 40;
    player.playFrame(40, target);
    EXPECT_EQ(target.calls, (Calls{"40: back", "40: background"}));
    EXPECT_TRUE(player.isFinished());
}

// 2 s is frame 120, so frame 119 is the last one that must stay silent.
TEST(ScriptPlayer, NothingIsDeliveredBeforeItsFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("2 back", "s", events, error));
    ScriptPlayer player(events);
    RecordingTarget target;
    target.frame = 119;
    player.playFrame(119, target);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_FALSE(player.isFinished());
    target.frame = 120;
    player.playFrame(120, target);
    EXPECT_EQ(target.calls, (Calls{"120: back"}));
    EXPECT_TRUE(player.isFinished());
}

}  // namespace
