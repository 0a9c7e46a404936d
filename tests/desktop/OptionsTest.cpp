/*
 * Feeds argument lists to Options::parse and checks what comes out. Accepted lists must leave the
 * error empty and fill the options as each row's check says; refused ones must return false with a
 * message containing the row's text. Further tests cover how long a headless run lasts and that
 * the usage text mentions the options. No window or game is started, as parsing works on plain
 * strings.
 */
#include "desktop/host/Options.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    // Looks at the parsed options; it runs after parse has succeeded, so it can concentrate on the
    // values the row is about.
    std::function<void(const Options&)> check;
};
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsGood : public testing::TestWithParam<GoodCase> {};

TEST_P(OptionsGood, Parses) {
    Options options;
    std::string error;
    // The second argument is the resource folder used when --resources is not given, as the
    // defaults row confirms.
    ASSERT_TRUE(Options::parse(GetParam().args, "/pack", options, error)) << error;
    EXPECT_EQ(error, "");
    GetParam().check(options);
}

// A capture's argument is split at its first colon, so "1:a:b.json" means second 1 and the file
// "a:b.json". The largest size accepted with a screenshot here is 8192 x 8192; the table of
// refusals has 8193 x 8192, just past it.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsGood,
    testing::Values(
        GoodCase{"defaults",
                 {},
                 [](const Options& o) {
                     EXPECT_EQ(o.width, 1024);
                     EXPECT_EQ(o.height, 768);
                     EXPECT_EQ(o.resources, "/pack");
                     EXPECT_FALSE(o.headless || o.fullscreen || o.mute || o.demoAds || o.noRender || o.help);
                     EXPECT_FALSE(o.seed.has_value());
                     // With neither --seconds nor a run that ends by itself, the length falls back
                     // to the default.
                     EXPECT_DOUBLE_EQ(o.headlessSeconds(), Options::kDefaultHeadlessSeconds);
                 }},
        GoodCase{"size",
                 {"--size", "1920x1080"},
                 [](const Options& o) {
                     EXPECT_EQ(o.width, 1920);
                     EXPECT_EQ(o.height, 1080);
                 }},
        GoodCase{"window flags",
                 {"--fullscreen", "--mute", "--demo-ads", "--resources", "/elsewhere"},
                 [](const Options& o) {
                     EXPECT_TRUE(o.fullscreen && o.mute && o.demoAds);
                     EXPECT_EQ(o.resources, "/elsewhere");
                 }},
        GoodCase{"negative seed", {"--seed", "-42"}, [](const Options& o) { EXPECT_EQ(o.seed, -42L); }},
        GoodCase{"headless captures",
                 {"--headless", "--seconds", "2.5", "--screenshot", "1:a.png", "--screenshot", "0:dir/b.png",
                  "--dump", "1.5:c.json", "--script", "s.txt", "--scene", "RaceLayer"},
                 [](const Options& o) {
                     EXPECT_TRUE(o.headless);
                     EXPECT_DOUBLE_EQ(o.headlessSeconds(), 2.5);
                     ASSERT_EQ(o.screenshots.size(), 2u);
                     // Captures keep the order of the command line, not of time: the one at second
                     // 0 was given last and stays last.
                     EXPECT_DOUBLE_EQ(o.screenshots[1].seconds, 0.0);
                     EXPECT_EQ(o.screenshots[1].path, "dir/b.png");
                     ASSERT_EQ(o.dumps.size(), 1u);
                     EXPECT_DOUBLE_EQ(o.dumps[0].seconds, 1.5);
                     EXPECT_EQ(o.dumps[0].path, "c.json");
                     EXPECT_EQ(o.script, "s.txt");
                     EXPECT_EQ(o.scene, "RaceLayer");
                 }},
        GoodCase{"a colon in the file name",
                 {"--headless", "--dump", "1:a:b.json"},
                 [](const Options& o) { EXPECT_EQ(o.dumps.at(0).path, "a:b.json"); }},
        GoodCase{"no render",
                 {"--headless", "--no-render", "--dump", "0:x.json"},
                 [](const Options& o) { EXPECT_TRUE(o.noRender); }},
        GoodCase{"autoplay and monkey runs",
                 {"--headless", "--autoplay", "--stuck-seconds", "30", "--lose-context", "2",
                  "--lose-context", "5"},
                 [](const Options& o) {
                     EXPECT_TRUE(o.autoplay);
                     EXPECT_FALSE(o.monkeySeed);
                     EXPECT_EQ(o.stuckSeconds, 30.0);
                     // The option may be repeated; each use adds a time instead of replacing the
                     // one before.
                     EXPECT_EQ(o.contextLosses, (std::vector<double>{2.0, 5.0}));
                 }},
        GoodCase{"a script and dumps in a window",
                 {"--script", "s.txt", "--dump", "2:d.json", "--seconds", "3"},
                 [](const Options& o) {
                     // Scripts, dumps and --seconds are accepted without --headless, unlike
                     // screenshots, which the table of refusals turns down in a window.
                     EXPECT_FALSE(o.headless);
                     EXPECT_EQ(o.script, "s.txt");
                     ASSERT_EQ(o.dumps.size(), 1u);
                     EXPECT_DOUBLE_EQ(o.dumps[0].seconds, 2.0);
                 }},
        GoodCase{
            "monkey in a window", {"--monkey", "9"}, [](const Options& o) { EXPECT_EQ(o.monkeySeed, 9L); }},
        GoodCase{"the latest time there is",
                 {"--headless", "--seconds", "86400", "--screenshot", "86400:a.png", "--dump", "86400:b.json",
                  "--lose-context", "86400", "--stuck-seconds", "86400"},
                 [](const Options& o) {
                     // 24 * 60 * 60 seconds, a full day. The limit itself is allowed for each
                     // option that takes a time, and 86400.01 is refused below.
                     EXPECT_DOUBLE_EQ(o.headlessSeconds(), 86400.0);
                     EXPECT_DOUBLE_EQ(o.screenshots.at(0).seconds, 86400.0);
                     EXPECT_DOUBLE_EQ(o.dumps.at(0).seconds, 86400.0);
                     EXPECT_DOUBLE_EQ(o.contextLosses.at(0), 86400.0);
                     EXPECT_DOUBLE_EQ(o.stuckSeconds, 86400.0);
                 }},
        GoodCase{"autoplay at a child's pace",
                 {"--headless", "--autoplay", "--pace", "child"},
                 [](const Options& o) {
                     // At 60 frames a second these are 0.6 s to react, 0.5 s between presses and
                     // 0.4 s for a stroke. The expected frames in the Hand tests are worked out
                     // from the same three numbers, so a change here changes those too.
                     EXPECT_EQ(o.pace.reactionFrames, 36);
                     EXPECT_EQ(o.pace.pressGapFrames, 30);
                     EXPECT_EQ(o.pace.strokeFrames, 24);
                     // The pace also has to arrive in the settings handed to the run driver, not
                     // just in the parsed options.
                     EXPECT_EQ(o.runSettings().pace.reactionFrames, 36);
                 }},
        GoodCase{"the fast pace is the default and has no limits",
                 {"--autoplay"},
                 [](const Options& o) { EXPECT_FALSE(o.pace.isLimited()); }},
        GoodCase{"safe-area insets",
                 {"--size", "2400x1080", "--safe-area", "90,0,120,30"},
                 [](const Options& o) {
                     // Left, top, right, bottom, in the order given. They leave 2400 - 90 - 120 =
                     // 2190 by 1080 - 30 = 1050 pixels.
                     EXPECT_EQ(o.safeArea, (std::array<int, 4>{90, 0, 120, 30}));
                 }},
        GoodCase{"a capture of the largest frame that fits",
                 {"--headless", "--size", "8192x8192", "--screenshot", "1:a.png"},
                 [](const Options& o) { EXPECT_EQ(o.screenshots.size(), 1u); }},
        GoodCase{"help wins over conflicts",
                 {"--script", "s.txt", "--help"},
                 [](const Options& o) { EXPECT_TRUE(o.help); }}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "no
        // render" becomes "no_render". Two rows whose names differ just in punctuation would
        // clash, as names have to be unique.
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The rows have no names, so GoogleTest numbers them, and a row put in the middle renumbers those
// after it.
struct BadCase {
    std::vector<std::string> args;
    // Matched anywhere in the message, so some rows pin down the full wording and others just the
    // option and "bad value".
    const char* messagePart;
};
// Prints the arguments, which identify a failing row better than its number.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.args);
}

class OptionsBad : public testing::TestWithParam<BadCase> {};

// Looks at the result and the message alone; what a failed parse leaves in options is not checked.
TEST_P(OptionsBad, IsRejectedWithAMessage) {
    Options options;
    std::string error;
    EXPECT_FALSE(Options::parse(GetParam().args, "/pack", options, error));
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// Zero is refused for --seconds and --stuck-seconds, though captures and --lose-context take times
// from 0. Insets are refused as soon as nothing is left between them: 500 + 500 uses up a width of
// 1000, and 250 + 250 a height of 500.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsBad,
    testing::Values(
        BadCase{{"--frobnicate"}, "unknown option '--frobnicate'"},
        BadCase{{"--size"}, "--size needs a value"}, BadCase{{"--size", "1024"}, "--size: bad value '1024'"},
        BadCase{{"--size", "0x768"}, "bad value '0x768'"}, BadCase{{"--size", "99999x768"}, "bad value"},
        BadCase{{"--size", "12ax768"}, "bad value"},
        BadCase{{"--seed", "seven"}, "--seed: bad value 'seven', expected an integer"},
        BadCase{{"--headless", "--seconds", "0"}, "--seconds: bad value '0'"},
        BadCase{{"--headless", "--seconds", "nan"}, "bad value 'nan'"},
        BadCase{{"--headless", "--screenshot", "1:a.jpg"}, "--screenshot: bad value"},
        BadCase{{"--headless", "--screenshot", "a.png"}, "--screenshot: bad value"},
        BadCase{{"--headless", "--dump", "-1:a.json"}, "--dump: bad value"},
        BadCase{{"--headless", "--dump", "1:"}, "--dump: bad value"},
        BadCase{{"--screenshot", "1:a.png"}, "--screenshot needs --headless"},
        BadCase{{"--no-render"}, "--no-render needs --headless"},
        BadCase{{"--headless", "--fullscreen"}, "--fullscreen needs a window"},
        BadCase{{"--headless", "--no-render", "--screenshot", "1:a.png"}, "needs drawing"},
        BadCase{{"--autoplay", "--monkey", "1"}, "do not go together"},
        BadCase{{"--monkey", "x"}, "--monkey: bad value 'x'"},
        BadCase{{"--stuck-seconds", "0"}, "--stuck-seconds: bad value '0'"},
        BadCase{{"--lose-context", "1"}, "--lose-context needs --headless"},
        BadCase{{"--headless", "--no-render", "--lose-context", "1"}, "--lose-context needs drawing"},
        // Times past a day are refused, naming the range, rather than wrapping into nonsense.
        BadCase{{"--headless", "--seconds", "1e308"},
                "--seconds: bad value '1e308', expected seconds above 0, at most 86400"},
        BadCase{{"--headless", "--seconds", "2e17"}, "--seconds: bad value '2e17', expected seconds above 0"},
        BadCase{{"--headless", "--seconds", "86400.01"}, "at most 86400"},
        BadCase{{"--headless", "--screenshot", "1e300:x.png"},
                "--screenshot: bad value '1e300:x.png', expected T:FILE.png, T in seconds from 0 to 86400"},
        BadCase{{"--headless", "--dump", "1e20:x.json"}, "expected T:FILE, T in seconds from 0 to 86400"},
        BadCase{{"--headless", "--lose-context", "9e18"},
                "--lose-context: bad value '9e18', expected seconds from 0 to 86400"},
        BadCase{{"--headless", "--lose-context", "-1"}, "expected seconds from 0 to 86400"},
        BadCase{{"--stuck-seconds", "1e308"}, "--stuck-seconds: bad value '1e308', expected seconds above 0"},
        BadCase{{"--autoplay", "--pace", "toddler"}, "--pace: bad value 'toddler', expected fast or child"},
        BadCase{{"--pace", "child"}, "--pace needs --autoplay"},
        BadCase{{"--safe-area", "1,2,3"}, "--safe-area: bad value '1,2,3', expected L,T,R,B"},
        BadCase{{"--safe-area", "1,2,3,4,5"}, "--safe-area: bad value"},
        BadCase{{"--safe-area", "0,-1,0,0"}, "--safe-area: bad value"},
        BadCase{{"--safe-area", "0,,0,0"}, "--safe-area: bad value"},
        BadCase{{"--safe-area", "0,0,0,99999"}, "--safe-area: bad value"},
        BadCase{{"--size", "1000x500", "--safe-area", "500,0,500,0"},
                "--safe-area leaves nothing of the 1000x500"},
        BadCase{{"--size", "1000x500", "--safe-area", "0,250,0,250"}, "--safe-area leaves nothing"},
        // 16384 x 16384 RGBA is a gigabyte: refused before the run rather than failing at the capture.
        BadCase{{"--headless", "--size", "16384x16384", "--screenshot", "1:a.png"},
                "--screenshot cannot capture a 16384x16384 frame: image too large"},
        BadCase{{"--headless", "--size", "8193x8192", "--screenshot", "1:a.png"}, "cannot capture"}));

// How long a headless run goes on: --seconds when given, else until an autoplay or monkey run ends
// by itself (finished or stuck), else the default.
struct LengthCase {
    const char* name;
    std::vector<std::string> args;
    // What headlessSeconds returns. For autoplay and monkey runs it is a day, the longest time
    // accepted, so that in practice the run's own end comes first; an explicit --seconds still
    // overrides it.
    double seconds;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsRunLength : public testing::TestWithParam<LengthCase> {};

TEST_P(OptionsRunLength, IsWhatTheRunAskedFor) {
    Options options;
    std::string error;
    // Stops when the arguments are refused, so a length is not read from options that were never
    // properly filled.
    ASSERT_TRUE(Options::parse(GetParam().args, "/pack", options, error)) << error;
    EXPECT_DOUBLE_EQ(options.headlessSeconds(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsRunLength,
    testing::Values(LengthCase{"Plain", {"--headless"}, Options::kDefaultHeadlessSeconds},
                    LengthCase{"Given", {"--headless", "--seconds", "3"}, 3.0},
                    LengthCase{"Autoplay", {"--headless", "--autoplay"}, 86400.0},
                    LengthCase{"Monkey", {"--headless", "--monkey", "4"}, 86400.0},
                    LengthCase{"AutoplayGiven", {"--headless", "--autoplay", "--seconds", "2"}, 2.0},
                    LengthCase{"MonkeyGiven", {"--headless", "--monkey", "4", "--seconds", "20"}, 20.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The list is written out by hand, so a new option has to be added here before its place in the
// usage text is checked. The last entry is not an option but the upper limit for times, which the
// text has to state as well.
TEST(OptionsUsage, NamesEveryOption) {
    const std::string usage = Options::usage();
    for (const char* option :
         {"--size",      "--fullscreen", "--resources",  "--seed",          "--mute",         "--demo-ads",
          "--scene",     "--seconds",    "--headless",   "--no-render",     "--script",       "--screenshot",
          "--dump",      "--autoplay",   "--monkey",     "--stuck-seconds", "--lose-context", "--pace",
          "--safe-area", "--help",       "at most 86400"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
