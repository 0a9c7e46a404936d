// Runs the velvetfinch program as a user would and looks at what it leaves behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "E2eProgram.h"
#include "TempFolder.h"
#include "engine/io/Image.h"
#include "support/EnginePrinters.h"

namespace {

bool hasResources() {
    return std::filesystem::exists(std::string(VF_RESOURCE_DIR) + "/Content/loadingbg.png");
}

// A dump's buttons (menu items) as world rectangles, and the part of the scene on screen. The scene's
// nodes are unscaled down to the buttons, so a button's rectangle follows from its own anchor, size and
// scale around its world anchor point.
struct DumpedScreen {
    // In world units, like the buttons, so the two can be compared directly; `frame` is the screen
    // size in pixels.
    engine::Rect visible;
    engine::Size frame;
    std::vector<std::pair<std::string, engine::Rect>> buttons;
};

// Pulls the numbers out with regular expressions instead of a JSON parser, so it depends on the
// order of the dump's keys: anchor, size and scale next to each other, then world. If the frame is
// not found, `frame` and `visible` keep their default values for the caller's size check to catch.
DumpedScreen readScreen(const std::string& dump) {
    DumpedScreen screen;
    // Holds one capture group, so each use adds one to the count. In the frame expression 1 and 2
    // are the frame, 3 to 6 the visible rectangle.
    const std::string number = R"((-?[0-9.e+-]+))";
    const std::regex frame(R"re("frame": \[)re" + number + ", " + number + R"re(\],\s*"visible": \[)re" +
                           number + ", " + number + ", " + number + ", " + number);
    std::smatch match;
    if (std::regex_search(dump, match, frame)) {
        screen.frame = engine::Size(std::stof(match[1]), std::stof(match[2]));
        screen.visible =
            engine::Rect(std::stof(match[3]), std::stof(match[4]), std::stof(match[5]), std::stof(match[6]));
    }
    const std::string pair = R"(\[)" + number + ", " + number + R"(\])";
    // Group 1 is the class, 2 and 3 the anchor, 4 and 5 the size, 6 and 7 the scale, 8 and 9 the
    // world point. `[^{}]*?` cannot cross a brace, which keeps a match within one node instead of
    // taking another node's position. The `re` delimiter is needed because the text contains `)"`,
    // which would end a plain raw string.
    const std::regex button(R"re("class": "(MenuItem\w*)",[^{}]*?"anchor": )re" + pair +
                            R"re(,\s*"size": )re" + pair + R"re(,\s*"scale": )re" + pair +
                            R"re([^{}]*?"world": )re" + pair);
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), button); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        // With size 200, scale 0.5, anchor 0.5 and world x 300, the width is 100, the left edge
        // 300 - 0.5 * 100 = 250 and the right edge 350.
        const float w = std::stof(m[4]) * std::stof(m[6]);
        const float h = std::stof(m[5]) * std::stof(m[7]);
        const float x = std::stof(m[8]) - std::stof(m[2]) * w;
        const float y = std::stof(m[9]) - std::stof(m[3]) * h;
        screen.buttons.emplace_back(m[1], engine::Rect(x, y, w, h));
    }
    return screen;
}

// Every home button lies inside what the frame shows, and the frame has the size asked for.
void expectHomeButtonsShown(const std::string& dump, int width, int height) {
    const DumpedScreen screen = readScreen(dump);
    EXPECT_EQ(screen.frame, engine::Size(static_cast<float>(width), static_cast<float>(height))) << dump;
    // ASSERT leaves just this helper, not the test that called it. The loop below would pass
    // silently on an empty list, so the count is checked first.
    ASSERT_EQ(screen.buttons.size(), 3u) << "play, sound and more games: " << dump;
    // An edge may lie up to half a unit outside: with the visible part ending at 1024, a button
    // reaching 1024.4 passes and one reaching 1024.6 fails.
    constexpr float kSlack = 0.5f;
    const engine::Rect& v = screen.visible;
    for (const auto& [name, r] : screen.buttons) {
        const std::string where = name + " " + testing::PrintToString(r) + " on " + testing::PrintToString(v);
        EXPECT_GE(r.getMinX(), v.getMinX() - kSlack) << where;
        EXPECT_GE(r.getMinY(), v.getMinY() - kSlack) << where;
        EXPECT_LE(r.getMaxX(), v.getMaxX() + kSlack) << where;
        EXPECT_LE(r.getMaxY(), v.getMaxY() + kSlack) << where;
    }
}

// A run that resizes the screen from 1024x768: either the home scene runs already (it is shown whole,
// letterboxed) or the splash does and the home scene is built after the resize (laid out anew).
struct ResizeCase {
    const char* name;
    int width, height;
    const char* start;  // "--scene HomeScene" or "" for the splash
    // Seconds from the start of the run. The dump has to come after the resize and, when the run
    // starts with the splash, after the home scene has been built.
    double resizeAt, dumpAt;
};
void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.name;
}

const ResizeCase kResizeCases[] = {
    {"RunningHomeTo1600x900", 1600, 900, "--scene HomeScene", 1.0, 2.0},
    {"RunningHomeTo800x800", 800, 800, "--scene HomeScene", 1.0, 2.0},
    {"HomeBuiltAfterResizeTo1600x900", 1600, 900, "", 0.5, 5.0},
    {"HomeBuiltAfterResizeTo800x800", 800, 800, "", 0.5, 5.0},
    // Taller than wide: the home scene is built for a square between bars.
    {"HomeBuiltAfterResizeTo540x1200", 540, 1200, "", 0.5, 5.0},
};

// Writes the script as a side effect, so it has to run before the program does; as part of an
// argument of runProgram() it does. The returned names are relative and work because the program
// is started in that folder.
std::string resizeArgs(const ResizeCase& c, vftest::TempFolder& folder) {
    char script[64];
    // %g drops needless zeros: 1.0 gives "1 resize 1600 900". The lines from the table fit well
    // within 64 bytes.
    std::snprintf(script, sizeof script, "%g resize %d %d\n", c.resizeAt, c.width, c.height);
    folder.write("resize.txt", script);
    char dump[64];
    std::snprintf(dump, sizeof dump, "%g:home.json", c.dumpAt);
    return std::string("--size 1024x768 --seed 2 --script resize.txt --dump ") + dump + " " + c.start;
}

// --seconds that end a headless run on the frame after a capture at `at`.
std::string secondsThrough(double at) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "--seconds %g ", at + 0.05);
    return seconds;
}

TEST(VelvetfinchHeadless, PlaysTheSplashIntoTheHomeSceneWithCapturesAtTheirTimes) {
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    const vftest::E2eOutcome run =
        vftest::runVelvetfinch(folder,
                               "--headless --size 640x400 --seconds 4 --seed 7 --screenshot 1:splash.png "
                               "--dump 0.1:grow.json --dump 1:splash.json --dump 3.5:fade.json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("240 frames"), std::string::npos) << run.out;

    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(folder / "splash.png"));
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_EQ(shot.getHeight(), 400);
    const engine::Color4B centre = shot.getPixel(320, 200);
    EXPECT_GT(centre.r + centre.g + centre.b, 60) << "the splash picture is not drawn";

    // The splash picture grows for 0.35 s, then holds still until the fade to the home scene.
    const std::string grow = vftest::readText(folder / "grow.json");
    const std::string splash = vftest::readText(folder / "splash.json");
    const std::string fade = vftest::readText(folder / "fade.json");
    for (const std::string* dump : {&grow, &splash})
        EXPECT_NE(dump->find("\"class\": \"LoadingScene\""), std::string::npos) << *dump;
    EXPECT_NE(grow.find("\"picture\": \"Content/loadingbg.png\""), std::string::npos) << grow;
    EXPECT_NE(grow.find("\"actions\": 1"), std::string::npos) << grow;
    EXPECT_EQ(splash.find("\"actions\": 1"), std::string::npos) << splash;
    EXPECT_NE(fade.find("\"class\": \"TransitionFade\""), std::string::npos) << fade;
    EXPECT_NE(fade.find("\"class\": \"HomeScene\""), std::string::npos) << fade;
    EXPECT_NE(run.err.find("news page"), std::string::npos);
    // The first-run settings went to the player's data folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "data/velvetfinch/settings.xml"));
}

class VelvetfinchHeadlessResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(VelvetfinchHeadlessResize, ShowsEveryHomeButtonFully) {
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    // Only the dump is read: nothing is drawn.
    const vftest::E2eOutcome run =
        vftest::runVelvetfinch(folder, "--headless --no-render " + secondsThrough(GetParam().dumpAt) +
                                           resizeArgs(GetParam(), folder));
    ASSERT_EQ(run.status, 0) << run.err;
    expectHomeButtonsShown(vftest::readText(folder / "home.json"), GetParam().width, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Table, VelvetfinchHeadlessResize, testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The dump's "screen" object of the running scene.
std::string screenOf(const std::string& dump) {
    std::smatch match;
    return std::regex_search(dump, match, std::regex(R"re("screen": \{[^{}]*\})re")) ? match.str() : "";
}

// Launched wide, turned to portrait and back: back at the shape it was laid out for, the scene fills
// the screen again, edge to edge, as it did before the turn. The layout follows the screen's shape, not
// its pixel count, so a phone's 20:9 is drawn at half its pixels in each direction.
TEST(VelvetfinchHeadless, ResizedAwayAndBackTheSceneIsShownWithoutBars) {
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    folder.write("turn.txt", "3 resize 540 1200\n5 resize 1200 540\n");
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --size 1200x540 --seed 1 --scene HomeScene " + secondsThrough(6) +
                    "--script turn.txt --dump 2.5:before.json --dump 4:away.json --dump 6:back.json "
                    "--screenshot 6:back.png");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string before = screenOf(vftest::readText(folder / "before.json"));
    const std::string away = screenOf(vftest::readText(folder / "away.json"));
    const std::string back = screenOf(vftest::readText(folder / "back.json"));
    EXPECT_NE(before.find("\"letterboxed\": false"), std::string::npos) << before;
    EXPECT_NE(away.find("\"letterboxed\": true"), std::string::npos) << away;
    EXPECT_EQ(back, before);

    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(folder / "back.png"));
    ASSERT_EQ(shot.getWidth(), 1200);
    ASSERT_EQ(shot.getHeight(), 540);
    // The home scene's sky and grass reach both side edges: no black bar there.
    for (int x : {1, 1198}) {
        for (int y : {50, 500}) {
            const engine::Color4B pixel = shot.getPixel(x, y);
            EXPECT_GT(pixel.r + pixel.g + pixel.b, 60) << "at " << x << ", " << y;
        }
    }
}

TEST(VelvetfinchHeadless, TheSameSeedAndScriptGiveTheSameRun) {
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder first, second;
    for (const vftest::TempFolder* folder : {&first, &second}) {
        folder->write("walk.txt", "3.6 tap 512 384\n3.7 back\n");
        const vftest::E2eOutcome run = vftest::runVelvetfinch(
            *folder, "--headless --no-render --seconds 4.5 --seed 3 --script walk.txt --dump 4.4:end.json");
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string dump = vftest::readText(first / "end.json");
    EXPECT_NE(dump.find("\"class\""), std::string::npos);
    EXPECT_EQ(dump, vftest::readText(second / "end.json"));
}

TEST(VelvetfinchHeadless, StartsAtTheSceneAskedFor) {
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --no-render --seconds 0.5 --scene HomeScene --dump 0:home.json");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string dump = vftest::readText(folder / "home.json");
    EXPECT_NE(dump.find("\"class\": \"HomeScene\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("LoadingScene"), std::string::npos) << dump;
}

struct UsageCase {
    const char* name;
    std::string args;
    int status;
    const char* message;
};
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class VelvetfinchUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(VelvetfinchUsage, AnswersBeforeStarting) {
    vftest::TempFolder folder;
    folder.write("bad.txt", "0 tap 1 2\n# fine\n1.5 wiggle 3\n");
    folder.write("late.txt", "0 tap 1 2\n2e17 back\n");
    folder.write("huge.txt", "0 back\n#");
    std::filesystem::resize_file(folder / "huge.txt", (64u << 20) + 1);  // holes: no disk used
    std::filesystem::create_directory(folder / "folder.txt");
    folder.write("off.txt", "0 tap 1 2\n1 tap 2000 10\n");
    folder.write("wide.txt", "1 tap 853 200\n");
    folder.write("grow.txt", "1 resize 16384 16384\n");
    const vftest::E2eOutcome run = vftest::runVelvetfinch(folder, GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_NE((run.out + run.err).find(GetParam().message), std::string::npos) << run.out << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "data/velvetfinch")) << "the game was started";
}

INSTANTIATE_TEST_SUITE_P(
    Table, VelvetfinchUsage,
    testing::Values(
        UsageCase{"Help", "--help", 0, "usage: velvetfinch"},
        UsageCase{"UnknownOption", "--bogus", 2, "unknown option '--bogus'"},
        UsageCase{"UnknownSceneListsTheKnownOnes", "--headless --scene Nowhere", 2, "  LoadingScene\n"},
        UsageCase{"BadScriptLine", "--headless --script bad.txt", 2, "bad.txt:3: unknown command 'wiggle'"},
        UsageCase{"MissingScript", "--headless --script none.txt", 2, "cannot read the script none.txt"},
        UsageCase{"CaptureAfterTheEnd", "--headless --no-render --seconds 1 --dump 2:x.json", 2,
                  "falls after the end of the run"},
        UsageCase{"MissingResources", "--headless --no-render --resources nowhere", 1,
                  "the resource folder 'nowhere' does not exist"},
        // Times past a day, and scripts that are no file or too big, are refused with the allowed range.
        UsageCase{"RunPastADay", "--headless --no-render --seconds 1e308", 2,
                  "--seconds: bad value '1e308', expected seconds above 0, at most 86400"},
        UsageCase{"RunFarPastADay", "--headless --no-render --seconds 2e17", 2,
                  "--seconds: bad value '2e17', expected seconds above 0, at most 86400"},
        UsageCase{"ScreenshotPastADay", "--headless --screenshot 1e300:x.png", 2,
                  "--screenshot: bad value '1e300:x.png', expected T:FILE.png, T in seconds from 0 to 86400"},
        UsageCase{"DumpPastADay", "--headless --dump 1e300:x.json", 2,
                  "--dump: bad value '1e300:x.json', expected T:FILE, T in seconds from 0 to 86400"},
        UsageCase{"ContextLossPastADay", "--headless --lose-context 1e300", 2,
                  "--lose-context: bad value '1e300', expected seconds from 0 to 86400"},
        UsageCase{"StuckPastADay", "--headless --autoplay --stuck-seconds 1e300", 2,
                  "--stuck-seconds: bad value '1e300', expected seconds above 0, at most 86400"},
        UsageCase{"ScriptEventPastADay", "--headless --script late.txt", 2,
                  "late.txt:2: the time '2e17' is after 86400 s"},
        UsageCase{"ScriptIsAFolder", "--headless --script folder.txt", 2,
                  "the script folder.txt is not a regular file"},
        UsageCase{"ScriptWithoutEnd", "--headless --script /dev/zero", 2,
                  "the script /dev/zero is not a regular file"},
        UsageCase{"ScriptTooLarge", "--headless --script huge.txt", 2,
                  "the script huge.txt is larger than 64 MB"},
        // Touches a finger could not make: outside what the screen of --size shows.
        UsageCase{
            "ScriptTouchOffScreen", "--headless --script off.txt", 2,
            "off.txt:2: the touch at (2000, 10) lies outside the visible screen (x 0 to 1024, y 0 to 768 at "
            "1024x768)"},
        UsageCase{"ScriptTouchOffAWideScreen", "--headless --size 2400x1080 --script wide.txt", 2,
                  "wide.txt:1: the touch at (853, 200) lies outside the visible screen"},
        UsageCase{"ScriptTouchOffScreenInAWindow", "--script off.txt", 2,
                  "off.txt:2: the touch at (2000, 10)"},
        // A gigabyte of pixels is refused at once instead of failing when the capture comes.
        UsageCase{"CaptureTooLarge", "--headless --size 16384x16384 --screenshot 1:x.png", 2,
                  "--screenshot cannot capture a 16384x16384 frame: image too large (over 256 MB of pixels)"},
        UsageCase{"CaptureTooLargeAfterAResize", "--headless --script grow.txt --screenshot 2:x.png", 2,
                  "grow.txt:1: the screenshot x.png would capture a 16384x16384 frame"},
        UsageCase{"UnknownPace", "--headless --autoplay --pace slow", 2,
                  "--pace: bad value 'slow', expected fast or child"},
        UsageCase{"PaceWithoutAutoplay", "--headless --pace child", 2, "--pace needs --autoplay"},
        UsageCase{"BadSafeArea", "--headless --safe-area 1,2", 2,
                  "--safe-area: bad value '1,2', expected L,T,R,B pixels"},
        UsageCase{"SafeAreaLeavingNothing", "--headless --safe-area 600,0,600,0", 2,
                  "--safe-area leaves nothing of the 1024x768 screen"}),
    [](const auto& info) { return std::string(info.param.name); });

// How long a headless run lasts: --seconds when given; an autoplay or monkey run without it goes on
// until it finishes or the watchdog finds it stuck.
struct LengthCase {
    const char* name;
    std::string args;
    // 4 is an autoplay run cut off before its goal, 3 a monkey run found stuck; a monkey run that
    // reaches its given length ends with 0.
    int status;
    // Searched for in the whole output; its place at the end is not checked.
    const char* lastLine;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class VelvetfinchRunLength : public testing::TestWithParam<LengthCase> {};

TEST_P(VelvetfinchRunLength, EndsWhenItShould) {
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    const vftest::E2eOutcome run =
        vftest::runVelvetfinch(folder, "--headless --no-render --seed 1 " + GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.out;
    EXPECT_NE(run.out.find(GetParam().lastLine), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, VelvetfinchRunLength,
    testing::Values(
        // Past the 10 s a plain run lasts.
        LengthCase{"AutoplayPlaysToTheFinish", "--autoplay --scene DressUpLayer", 0,
                   "autoplay: reached DressUpLayer finish page"},
        LengthCase{"AutoplayKeepsAGivenLength", "--autoplay --scene DressUpLayer --seconds 1", 4,
                   "autoplay: did not reach the DressUpLayer finish page"},
        LengthCase{"MonkeyRunsUntilStuck", "--monkey 1 --scene HomeScene --stuck-seconds 1", 3,
                   "monkey: stuck:"},
        LengthCase{"MonkeyKeepsAGivenLength", "--monkey 1 --scene HomeScene --seconds 1", 0,
                   "velvetfinch: 60 frames"},
        // Stuck is stuck, whatever capture was still to come.
        LengthCase{"MonkeyStuckBeforeACapture",
                   "--monkey 1 --scene HomeScene --stuck-seconds 1 --dump 50:late.json", 3, "monkey: stuck:"},
        // The Play button lies under 700 of the 768 rows, which the safe area leaves out: the
        // autoplayer does not press it and says so.
        LengthCase{"AutoplayCannotReachPlay",
                   "--autoplay --scene HomeScene --safe-area 0,0,0,700 --dump 60:late.json", 3,
                   "autoplay: stuck: HomeScene: cannot press the Play button ("},
        // Pixels, not units, and each on its own side: the category buttons lie 35 units (49 pixels)
        // from the left edge here, the next button 13 pixels from the right.
        LengthCase{"AutoplayWithinTheSafeArea",
                   "--autoplay --scene DressUpLayer --size 2400x1080 --safe-area 48,0,12,0", 0,
                   "autoplay: reached DressUpLayer finish page"},
        // A phone's cutouts on both short edges: the controls move in, and a child still gets there.
        LengthCase{"ChildPlaysPastCutouts",
                   "--autoplay --pace child --scene DressUpLayer --size 2400x1080 --safe-area 90,0,90,0", 0,
                   "autoplay: reached DressUpLayer finish page"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VelvetfinchWindow, OpensUnderXvfbAndDrawsFrames) {
    if (!VF_PROGRAM_HAS_WINDOW) GTEST_SKIP() << "the program was built without SDL and plays headless only";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    // SDL's X11 and Mesa's GL keep a few allocations until exit that the sanitizer cannot attribute;
    // the headless runs above check this program's own code for leaks.
    const vftest::E2eOutcome run = vftest::runVelvetfinch(folder, "--seconds 3 --size 640x400",
                                                          "ASAN_OPTIONS=detect_leaks=0", "xvfb-run -a");
    ASSERT_EQ(run.status, 0) << run.err;
    long frames = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "velvetfinch: %ld frames drawn", &frames), 1) << run.out;
    EXPECT_GT(frames, 0);
}

class VelvetfinchWindowResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(VelvetfinchWindowResize, ShowsEveryHomeButtonFully) {
    if (!VF_PROGRAM_HAS_WINDOW) GTEST_SKIP() << "the program was built without SDL and plays headless only";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (!hasResources()) GTEST_SKIP() << "the art pack has not been generated";
    vftest::TempFolder folder;
    // A screen larger than any size asked for; the window's own resize events carry the change.
    const vftest::E2eOutcome run =
        vftest::runVelvetfinch(folder, "--seconds 12 " + resizeArgs(GetParam(), folder),
                               "ASAN_OPTIONS=detect_leaks=0", "xvfb-run -a -s '-screen 0 1920x1200x24'");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(folder / "home.json")) << run.out << run.err;
    expectHomeButtonsShown(vftest::readText(folder / "home.json"), GetParam().width, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Table, VelvetfinchWindowResize, testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
