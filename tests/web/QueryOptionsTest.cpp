/*
 * Runs query strings through QueryOptions and checks the resulting Options, the error message and
 * the list of keys left out. Three parameterised suites cover the outcomes of parse: a query taken
 * whole, one refused with a message, and one with foreign keys that are skipped while the rest
 * counts. Single tests cover the pace option and the two text helpers, decode and shown, which
 * parse uses for its input and its messages.
 */
#include "web/host/QueryOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

struct Accepted {
    const char* query;
    bool autoplay;
    bool mute;
    // Empty when the query gives no seed, which is not the same as a seed of 0.
    std::optional<long> seed;
    const char* scene;
};

// gtest finds this through the namespace of the type, and then prints a failing case as its query
// rather than as the raw bytes of the struct.
void PrintTo(const Accepted& c, std::ostream* out) {
    *out << "query \"" << c.query << '"';
}

class QueryAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(QueryAccepted, ReadsAsTheCommandLine) {
    const Accepted& c = GetParam();
    Options options;
    std::string error;
    std::vector<std::string> ignored;
    // ASSERT, since the options checked below mean nothing after a refusal; the message is printed
    // to say why.
    ASSERT_TRUE(QueryOptions::parse(c.query, "/resources", options, error, ignored)) << error;
    EXPECT_TRUE(ignored.empty());
    EXPECT_EQ(options.autoplay, c.autoplay);
    EXPECT_EQ(options.mute, c.mute);
    EXPECT_EQ(options.seed, c.seed);
    EXPECT_EQ(options.scene, c.scene);
    EXPECT_EQ(options.resources, "/resources");
}

TEST(QueryPace, TakesTheAutoplayersPace) {
    Options options;
    std::string error;
    std::vector<std::string> ignored;
    // A pace is refused unless autoplay is on too, so the query gives both.
    ASSERT_TRUE(QueryOptions::parse("?autoplay=1&pace=child", "/resources", options, error, ignored))
        << error;
    EXPECT_EQ(options.pace.reactionFrames, Pace::child().reactionFrames);
    EXPECT_TRUE(options.pace.isLimited());
}

// "?" leaves nothing after the mark and acts as an empty query. "seed=7&&autoplay" has no mark, an
// empty pair to skip and a switch with no value, which turns it on. In "Home%53cene" the escape is
// 5 * 16 + 3 = 83, the letter S. The seed -3 shows that a value starting with a dash is still
// taken as a value.
INSTANTIATE_TEST_SUITE_P(Queries, QueryAccepted,
                         ::testing::Values(Accepted{"", false, false, std::nullopt, ""},
                                           Accepted{"?", false, false, std::nullopt, ""},
                                           Accepted{"?seed=7&autoplay=1", true, false, 7, ""},
                                           Accepted{"seed=7&&autoplay", true, false, 7, ""},
                                           Accepted{"?autoplay=0&mute=1", false, true, std::nullopt, ""},
                                           Accepted{"?scene=Home%53cene", false, false, std::nullopt,
                                                    "HomeScene"},
                                           Accepted{"?seed=-3", false, false, -3, ""}));

struct Refused {
    const char* name;
    const char* query;
    // The message names the option and the value as the link gave them.
    const char* says;
};
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class QueryRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(QueryRefused, SaysWhy) {
    Options options;
    std::string error;
    std::vector<std::string> ignored;
    EXPECT_FALSE(QueryOptions::parse(GetParam().query, "/resources", options, error, ignored));
    // Looks for a part of the message only, so the words around the option and its value are free
    // to change.
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\0'), std::string::npos) << "a NUL would cut the message short";
}

// In SeedWithANul, "%002" is the escape %00 followed by the digit 2, so the value is three bytes
// long and must come back in the message as "1%002". PaceWithoutAPlayer passes the check of the
// single option, which is made with --autoplay added, and fails when the options are parsed
// together. The lambda turns each name into a test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryRefused,
    ::testing::Values(Refused{"SeedNotANumber", "?seed=abc", "'seed=abc'"},
                      Refused{"SeedEmpty", "?seed=", "'seed='"},
                      Refused{"SeedAFraction", "?seed=1.5", "'seed=1.5'"},
                      Refused{"SeedWithANul", "?seed=1%002", "'seed=1%002'"},
                      Refused{"SwitchNotZeroOrOne", "?autoplay=2", "'autoplay' takes 1 or 0, not '2'"},
                      Refused{"SwitchAWord", "?mute=yes", "'mute' takes 1 or 0, not 'yes'"},
                      Refused{"BadAfterGood", "?seed=4&monkey=x", "'monkey=x'"},
                      Refused{"PaceUnknown", "?autoplay=1&pace=toddler", "'pace=toddler'"},
                      Refused{"PaceWithoutAPlayer", "?pace=child", "--pace needs --autoplay"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Ignored {
    const char* name;
    const char* query;
    // The keys expected in the ignored list, in the order of the link and escaped as shown()
    // writes them.
    std::vector<std::string> left;
};
void PrintTo(const Ignored& c, std::ostream* os) {
    *os << c.name;
}

class QueryIgnored : public ::testing::TestWithParam<Ignored> {};

// Links pick up keys on their way (newsletters, social networks, ads), and the desktop's other
// options (headless runs, captures, script files) mean nothing in a page: all are left out, and the
// game's own options around them still count.
TEST_P(QueryIgnored, LeavesOutKeysThatAreNotTheGames) {
    Options options;
    std::string error;
    std::vector<std::string> ignored;
    ASSERT_TRUE(QueryOptions::parse(GetParam().query, "/resources", options, error, ignored)) << error;
    EXPECT_EQ(ignored, GetParam().left);
    // Each query of this suite carries seed=5 before, between or after the foreign keys, so
    // skipping a key must neither end the parsing nor lose a pair.
    EXPECT_EQ(options.seed, std::optional<long>(5));
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.script.empty());
    EXPECT_TRUE(options.screenshots.empty());
}

// In KeyWithANul the query holds the escape as plain text, so the C string is not cut. The NUL
// appears only once the key is decoded, and shown() turns it back into %00 for the list.
INSTANTIATE_TEST_SUITE_P(
    Queries, QueryIgnored,
    ::testing::Values(
        Ignored{"Campaign", "?utm_source=x&seed=5&utm_medium=mail", {"utm_source", "utm_medium"}},
        Ignored{"ClickIds", "?fbclid=IwAR3x&seed=5&gclid=Cj0K", {"fbclid", "gclid"}},
        Ignored{"DesktopOnly",
                "?headless=1&screenshot=1:a.png&script=/etc/passwd&seed=5",
                {"headless", "screenshot", "script"}},
        Ignored{"KeyWithANul", "?seed=5&a%00b=1", {"a%00b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryShown, ControlBytesAndPercentSignsAreWrittenBack) {
    // The length is given because a string built from the bare literal would end at the NUL: 4
    // letters, the NUL and 5 letters make 10.
    EXPECT_EQ(QueryOptions::shown(std::string("Home\0Scene", 10)), "Home%00Scene");
    EXPECT_EQ(QueryOptions::shown("a\tb\x7f"), "a%09b%7F");
    // The percent sign is escaped too, so that a literal "%00" in a text cannot be mistaken for a
    // NUL written back.
    EXPECT_EQ(QueryOptions::shown("100%"), "100%25");
    EXPECT_EQ(QueryOptions::shown("HomeScene"), "HomeScene");
}

TEST(QueryDecode, EscapesAndPlusSigns) {
    EXPECT_EQ(QueryOptions::decode("a+b%20c%2Fd"), "a b c/d");
    // Broken escapes are kept as they stand rather than read past the end.
    EXPECT_EQ(QueryOptions::decode("100%"), "100%");
    // Only one digit follows the sign, so there is no full escape to read.
    EXPECT_EQ(QueryOptions::decode("%4"), "%4");
    // Long enough for an escape, but z is not a hex digit, so all three characters stay.
    EXPECT_EQ(QueryOptions::decode("%zz"), "%zz");
}

}  // namespace
