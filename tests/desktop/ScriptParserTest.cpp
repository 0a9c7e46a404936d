/*
 * Feeds script text to ScriptParser and checks the events or the error message that come back. One
 * table holds single lines that must parse, one holds scripts that must be refused with an exact
 * message, and one goes through parseFile() to cover what kind and size of file is read. The
 * tables cover the fields of one event; separate tests cover resize sizes, the order of several
 * events and the empty script. The limits on time, drag length and size are tested from both
 * sides, so changing a limit in the parser means changing rows here.
 */
#include "desktop/host/ScriptParser.h"
#include "support/EnginePrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using Kind = ScriptEvent::Kind;

// Rows are filled by position, so a field added in the middle shifts every value after it. Fields
// a command does not set are expected to be zero.
struct GoodLine {
    const char* line;
    Kind kind;
    double seconds;
    int id;
    // A command with a single point is expected to store it in both from and to. Only a drag tells
    // them apart: "4 drag 10 20 30 40 0.5" gives from (10, 20) and to (30, 40).
    engine::Vec2 from;
    engine::Vec2 to;
    double duration;
    // For ad-failed the code comes before the type: "1 ad-failed 3 0" expects errorCode 3 and
    // adType 0.
    int errorCode;
    int adType;
};
// GoogleTest finds this overload by the argument's type and uses it in place of a byte dump. Going
// through std::string prints the text without a pointer address, and PrintToString escapes
// characters such as the tab in one row.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.line));
}

class ScriptParserGood : public testing::TestWithParam<GoodLine> {};

TEST_P(ScriptParserGood, ReadsTheEvent) {
    const GoodLine& c = GetParam();
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse(c.line, "s", events, error)) << error;
    // Must be an ASSERT, because events[0] below is only valid when there is an event.
    ASSERT_EQ(events.size(), 1u);
    const ScriptEvent& e = events[0];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_DOUBLE_EQ(e.seconds, c.seconds);
    EXPECT_EQ(e.id, c.id);
    EXPECT_EQ(e.from, c.from);
    EXPECT_EQ(e.to, c.to);
    EXPECT_DOUBLE_EQ(e.duration, c.duration);
    EXPECT_EQ(e.errorCode, c.errorCode);
    EXPECT_EQ(e.adType, c.adType);
}

// Expected for commands without coordinates, whose points stay as Vec2's default constructor
// leaves them.
const engine::Vec2 kOrigin;

// The resize row has no points to compare, and its size is checked in a test of its own. The last
// two rows sit exactly on the limits, showing that 86400 s and a 3600 s drag are still accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserGood,
    testing::Values(GoodLine{"0.5 down 2 100 200", Kind::Down, 0.5, 2, {100, 200}, {100, 200}, 0, 0, 0},
                    GoodLine{"1 move 0 -10.5 3e2", Kind::Move, 1, 0, {-10.5f, 300}, {-10.5f, 300}, 0, 0, 0},
                    GoodLine{"2 up 1 5 6", Kind::Up, 2, 1, {5, 6}, {5, 6}, 0, 0, 0},
                    GoodLine{"2 cancel 3", Kind::Cancel, 2, 3, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"3 tap 512 384", Kind::Tap, 3, 0, {512, 384}, {512, 384}, 0, 0, 0},
                    GoodLine{"4 drag 10 20 30 40 0.5", Kind::Drag, 4, 0, {10, 20}, {30, 40}, 0.5, 0, 0},
                    GoodLine{"0 back", Kind::Back, 0, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"5 background", Kind::Background, 5, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"6 foreground", Kind::Foreground, 6, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"1 ad-loaded 1", Kind::AdLoaded, 1, 0, kOrigin, kOrigin, 0, 0, 1},
                    GoodLine{"1 ad-failed 3 0", Kind::AdFailed, 1, 0, kOrigin, kOrigin, 0, 3, 0},
                    GoodLine{"1 ad-shown 0", Kind::AdShown, 1, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"1 ad-dismissed 0", Kind::AdDismissed, 1, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"2 resize 1600 900", Kind::Resize, 2, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"  7\tback   # comments and spacing are free", Kind::Back, 7, 0, kOrigin,
                             kOrigin, 0, 0, 0},
                    GoodLine{"86400 back", Kind::Back, 86400, 0, kOrigin, kOrigin, 0, 0, 0},
                    GoodLine{"86400 drag 1 2 3 4 3600", Kind::Drag, 86400, 0, {1, 2}, {3, 4}, 3600, 0, 0}));

// The text may span several lines. The error is compared whole, so rewording a parser message
// breaks its rows.
struct BadScript {
    const char* text;
    const char* error;
};
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text));
}

class ScriptParserBad : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptParserBad, NamesTheLine) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ScriptParser::parse(GetParam().text, "walk.txt", events, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserBad,
    testing::Values(
        BadScript{"1 jump", "walk.txt:1: unknown command 'jump'"},
        BadScript{"0 back\n# fine\n\nsoon tap 1 2",
                  "walk.txt:4: the time 'soon' is not a number of seconds from the start"},
        BadScript{"-1 back", "walk.txt:1: the time '-1' is not a number of seconds from the start"},
        BadScript{"inf back", "walk.txt:1: the time 'inf' is not a number of seconds from the start"},
        BadScript{"0 back\n2", "walk.txt:2: a command is missing after the time"},
        BadScript{"1 tap 5", "walk.txt:1: wrong number of arguments for 'tap', expected 'tap X Y'"},
        BadScript{"1 back now", "walk.txt:1: wrong number of arguments for 'back', expected 'back'"},
        BadScript{"1 down 0 1 2 3",
                  "walk.txt:1: wrong number of arguments for 'down', expected 'down ID X Y'"},
        BadScript{"1 down one 1 2", "walk.txt:1: 'one' is not an integer"},
        BadScript{"1 down 1.5 1 2", "walk.txt:1: '1.5' is not an integer"},
        BadScript{"1 down -1 1 2", "walk.txt:1: a touch id cannot be negative"},
        BadScript{"1 move 0 x 2", "walk.txt:1: 'x' is not a number"},
        BadScript{"1 tap 1 nan", "walk.txt:1: 'nan' is not a number"},
        BadScript{"1 drag 0 0 1 1 0", "walk.txt:1: the drag needs a duration above 0 s, at most 3600 s"},
        BadScript{"1 ad-failed 3",
                  "walk.txt:1: wrong number of arguments for 'ad-failed', expected 'ad-failed CODE TYPE'"},
        BadScript{"1 ad-shown interstitial", "walk.txt:1: 'interstitial' is not an integer"},
        // Times past a day and drags past an hour are refused, naming the limit.
        BadScript{"86400.5 back", "walk.txt:1: the time '86400.5' is after 86400 s"},
        BadScript{"0 back\n1e308 tap 1 2", "walk.txt:2: the time '1e308' is after 86400 s"},
        BadScript{"2e17 back", "walk.txt:1: the time '2e17' is after 86400 s"},
        BadScript{"1 drag 0 0 1 1 3600.5", "walk.txt:1: the drag needs a duration above 0 s, at most 3600 s"},
        BadScript{"1 drag 0 0 1 1 1e300", "walk.txt:1: the drag needs a duration above 0 s, at most 3600 s"},
        BadScript{"1 resize 800",
                  "walk.txt:1: wrong number of arguments for 'resize', expected 'resize WIDTH HEIGHT'"},
        BadScript{"1 resize 0 600", "walk.txt:1: a size needs a width and height from 1 to 16384"},
        BadScript{"1 resize 2147483647 600", "walk.txt:1: a size needs a width and height from 1 to 16384"},
        BadScript{"1 resize 800 16385", "walk.txt:1: a size needs a width and height from 1 to 16384"},
        BadScript{"1 resize 800.5 600", "walk.txt:1: '800.5' is not an integer"}));

TEST(ScriptParser, AResizeKeepsItsSize) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("1.5 resize 800 640", "s", events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].width, 800);
    EXPECT_EQ(events[0].height, 640);
}

// The times in the text run 2, 1, 2, 0 and must come out as 0, 1, 2, 2. Both events at 2 s keep
// their written order, back before background, which an unstable sort would not guarantee.
TEST(ScriptParser, SkipsBlankLinesAndSortsByTimeKeepingTies) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("# intro\n\n2 back\n1 tap 1 1\n2 background\n  \n0 foreground\n", "s",
                                    events, error))
        << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Foreground);
    EXPECT_EQ(events[1].kind, Kind::Tap);
    EXPECT_EQ(events[2].kind, Kind::Back);
    EXPECT_EQ(events[3].kind, Kind::Background);
}

// Reading a script from a path: only a regular file of at most 64 MB is read, and never without end.
struct FileCase {
    // Also becomes the end of the test's name, so it must be unique in the table and use only
    // letters and digits.
    const char* name;
    // A callable and not a ready path, because each test makes its own folder only when it runs.
    std::function<std::string(const vftest::TempFolder&)> path;  // made in the folder
    const char* error;                                           // "" when it reads
};
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptParserFile : public testing::TestWithParam<FileCase> {};

TEST_P(ScriptParserFile, ReadsOnlyARegularFileOfASaneSize) {
    vftest::TempFolder folder;
    const std::string path = GetParam().path(folder);
    // Starts with one leftover event, so the checks below also prove that parseFile() replaces the
    // old contents: a good file must give 2 events and not 3, a refused one none.
    std::vector<ScriptEvent> events(1);
    std::string error;
    const bool read = ScriptParser::parseFile(path, events, error);
    // Both readable cases hold exactly two events, which is why one count serves them all.
    if (*GetParam().error == '\0') {
        EXPECT_TRUE(read) << error;
        EXPECT_EQ(events.size(), 2u);
        return;
    }
    EXPECT_FALSE(read);
    EXPECT_TRUE(events.empty());
    // Searched for in parts, since the folder's path is only known at run time.
    EXPECT_NE(error.find("the script " + path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

std::string writeScript(const vftest::TempFolder& folder, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned and sparseScript() resizes the file.
    std::ofstream(folder / "walk.txt", std::ios::binary) << text;
    return folder / "walk.txt";
}

// Two events, then a comment filled out to `bytes` with holes, which cost no disk and read as NULs.
std::string sparseScript(const vftest::TempFolder& folder, std::uintmax_t bytes) {
    // No newline follows the "#", so all the added NULs belong to that comment and the script
    // still has two events. The text takes 15 bytes; the rest up to the requested size is filling.
    const std::string path = writeScript(folder, "0 back\n1 back\n#");
    std::filesystem::resize_file(path, bytes);
    return path;
}

// 64u << 20 is 67108864 bytes, which must still be read, while one byte more must be refused.
// Reading /dev/zero would never reach an end, so it has to be turned down by its file type.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserFile,
    testing::Values(
        FileCase{"AFile", [](const vftest::TempFolder& f) { return writeScript(f, "0 back\n1 tap 1 2\n"); },
                 ""},
        FileCase{"AtTheCap", [](const vftest::TempFolder& f) { return sparseScript(f, 64u << 20); }, ""},
        FileCase{"OverTheCap", [](const vftest::TempFolder& f) { return sparseScript(f, (64u << 20) + 1); },
                 "is larger than 64 MB"},
        FileCase{"AFolder", [](const vftest::TempFolder& f) { return f.path(); }, "is not a regular file"},
        FileCase{"ADeviceWithoutEnd", [](const vftest::TempFolder&) { return std::string("/dev/zero"); },
                 "is not a regular file"},
        FileCase{"Missing", [](const vftest::TempFolder& f) { return f / "none.txt"; }, "no such file"}),
    [](const auto& info) { return std::string(info.param.name); });

// No events is a success and not an error, and the leftover event must be gone afterwards.
TEST(ScriptParser, AnEmptyScriptHasNoEvents) {
    std::vector<ScriptEvent> events(1);
    std::string error;
    EXPECT_TRUE(ScriptParser::parse("", "s", events, error));
    EXPECT_TRUE(events.empty());
}

}  // namespace
