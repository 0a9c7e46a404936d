/*
 * Feeds short touch scripts through ScriptParser::parse and hands the resulting events, with a set
 * of Options, to ScriptCheck::findProblem, which answers with an empty string or a message naming
 * the offending script line. No game is started, so each row costs only a parse and a check. Two
 * tables drive the parameterised tests: one varies the starting screen size and looks at touches,
 * the other varies the time of a screenshot and looks at the frame size at that moment. A separate
 * test covers full screen. Parsing has to succeed first, because the check works on parsed events.
 */
#include "desktop/host/ScriptCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/host/ScriptParser.h"

namespace {

// A script run at a screen size: "" when it may run, else the part of the message that names the fault.
struct CheckCase {
    const char* name;
    // The size at the start of the run; a resize line in the script replaces it from that line's
    // time on.
    int width, height;
    const char* script;
    const char* problem;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in failure
// output instead of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptCheckTouches : public testing::TestWithParam<CheckCase> {};

TEST_P(ScriptCheckTouches, RefusesTouchesOffTheShownScreen) {
    const CheckCase& c = GetParam();
    std::vector<ScriptEvent> events;
    std::string error;
    // A script that does not parse ends the test here, so a parser error cannot pass for an answer
    // of the check.
    ASSERT_TRUE(ScriptParser::parse(c.script, "walk.txt", events, error)) << error;
    Options options;
    options.width = c.width;
    options.height = c.height;
    const std::string problem = ScriptCheck::findProblem(events, "walk.txt", options);
    // An empty expectation needs its own exact comparison: find("") succeeds at position 0 of any
    // string, so the search below would accept every message.
    if (std::string(c.problem).empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

// 1024x768 shows x 0 to 1024, y 0 to 768; 2400x1080 shows x 0 to 1706.7, y 256 to 1024; 1080x1080
// shows x 170.7 to 1194.7, y 0 to 1024.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptCheckTouches,
    testing::Values(
        CheckCase{"EveryTouchOnScreen", 1024, 768,
                  "0 tap 0 0\n1 tap 1024 768\n2 drag 10 10 1000 700 1\n3 down 0 5 5\n3.1 move 0 6 6\n"
                  "3.2 up 0 7 7\n4 cancel 0\n5 back\n",
                  ""},
        CheckCase{
            "TapPastTheRightEdge", 1024, 768, "0 back\n# a comment\n1 tap 1030 10\n",
            "walk.txt:3: the touch at (1030, 10) lies outside the visible screen (x 0 to 1024, y 0 to 768 "
            "at 1024x768)"},
        CheckCase{"TapBelowTheBottom", 1024, 768, "1 tap 10 -0.5\n", "walk.txt:1: the touch at (10, -0.5)"},
        CheckCase{"DragEndingOffScreen", 1024, 768, "1 drag 10 10 10 900 1\n",
                  "walk.txt:1: the touch at (10, 900)"},
        CheckCase{"DragStartingOffScreen", 1024, 768, "1 drag -1 10 10 10 1\n",
                  "walk.txt:1: the touch at (-1, 10)"},
        CheckCase{"FingerMovingOff", 1024, 768, "1 down 2 5 5\n2 move 2 5 800\n3 up 2 5 5\n",
                  "walk.txt:2: the touch at (5, 800)"},
        CheckCase{"FingerLiftedOff", 1024, 768, "1 down 2 5 5\n3 up 2 2000 5\n", "walk.txt:2:"},
        // The lines are checked in time order, each naming its own line.
        CheckCase{"LaterLineFirstInTime", 1024, 768, "5 tap 5 5\n1 tap 5 5000\n", "walk.txt:2:"},
        CheckCase{
            "WideScreenCutsTopAndBottom", 2400, 1080, "1 tap 1700 300\n2 tap 853 200\n",
            "walk.txt:2: the touch at (853, 200) lies outside the visible screen (x 0 to 1706.67, y 256 "
            "to 1024 at 2400x1080)"},
        CheckCase{"SquareScreenCutsTheSides", 1080, 1080, "1 tap 600 1000\n2 tap 1305 500\n",
                  "walk.txt:2: the touch at (1305, 500)"},
        CheckCase{"SquareScreenLeftEdge", 1080, 1080, "1 tap 100 500\n", "walk.txt:1:"},
        // A resize changes the screen from its time on, however the lines are ordered.
        CheckCase{"ResizeMakesRoom", 1024, 768, "2 tap 1500 700\n1 resize 2400 1080\n", ""},
        CheckCase{"TouchBeforeTheResizeUsesTheOldScreen", 1024, 768, "1 tap 1500 700\n2 resize 2400 1080\n",
                  "walk.txt:1: the touch at (1500, 700) lies outside the visible screen (x 0 to 1024"},
        CheckCase{
            "ResizeTakesRoomAway", 2400, 1080, "1 tap 1500 700\n2 resize 1024 768\n3 tap 1500 700\n",
            "walk.txt:3: the touch at (1500, 700) lies outside the visible screen (x 0 to 1024, y 0 to 768 "
            "at 1024x768)"},
        CheckCase{"ResizeBackRestoresIt", 1024, 768,
                  "1 resize 1080 1080\n2 tap 600 1000\n3 resize 1024 768\n4 tap 600 1000\n",
                  "walk.txt:4: the touch at (600, 1000)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full screen's size is not known before the window opens: its touches are left to the run.
TEST(ScriptCheckFullScreen, LeavesTouchesToTheWindow) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("1 tap 1500 700\n", "walk.txt", events, error)) << error;
    Options options;
    options.fullscreen = true;
    EXPECT_EQ(ScriptCheck::findProblem(events, "walk.txt", options), "");
    // The same events with only this flag changed must now be refused, which shows that the empty
    // answer above came from full screen and not from a touch that happened to fit.
    options.fullscreen = false;
    EXPECT_NE(ScriptCheck::findProblem(events, "walk.txt", options), "");
}

struct CaptureCase {
    const char* name;
    const char* script;
    // Seconds on the same clock as the script's times, so it decides which resizes have already
    // happened.
    double shotAt;
    const char* problem;
};
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptCheckCaptures : public testing::TestWithParam<CaptureCase> {};

TEST_P(ScriptCheckCaptures, RefusesAFrameTooLargeToHold) {
    const CaptureCase& c = GetParam();
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse(c.script, "grow.txt", events, error)) << error;
    Options options;
    // Width and height keep their defaults, so only the script's resizes can make the frame too
    // large.
    options.screenshots.push_back(Options::TimedFile{c.shotAt, "shot.png"});
    const std::string problem = ScriptCheck::findProblem(events, "grow.txt", options);
    if (std::string(c.problem).empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

// At four bytes a pixel, 8192x8192 is exactly 256 MB and still passes, while 16384x16384 is four
// times that. A resize at 5 already counts for a shot at 5, and a huge size that is gone again
// before the shot does no harm.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptCheckCaptures,
    testing::Values(
        CaptureCase{"ShotBeforeTheGrowth", "5 resize 16384 16384\n", 4.0, ""},
        CaptureCase{"ShotAfterTheGrowth", "5 resize 16384 16384\n", 6.0,
                    "grow.txt:1: the screenshot shot.png would capture a 16384x16384 frame: image too "
                    "large (over 256 MB of pixels)"},
        CaptureCase{"ShotAtTheGrowth", "5 resize 16384 16384\n", 5.0, "16384x16384"},
        CaptureCase{"ShrunkAgainBeforeTheShot", "5 resize 16384 16384\n6 resize 800 600\n", 7.0, ""},
        CaptureCase{"LargestThatFits", "5 resize 8192 8192\n", 6.0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
