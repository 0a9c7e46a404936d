#include "web/host/QueryOptions.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Accepted {
    const char* query;
    bool autoplay;
    bool mute;
    std::optional<long> seed;
    const char* scene;
};

void PrintTo(const Accepted& c, std::ostream* out) {
    *out << "query \"" << c.query << '"';
}

class QueryAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(QueryAccepted, ReadsAsTheCommandLine) {
    const Accepted& c = GetParam();
    Options options;
    std::string error;
    ASSERT_TRUE(QueryOptions::parse(c.query, "/resources", options, error)) << error;
    EXPECT_EQ(options.autoplay, c.autoplay);
    EXPECT_EQ(options.mute, c.mute);
    EXPECT_EQ(options.seed, c.seed);
    EXPECT_EQ(options.scene, c.scene);
    EXPECT_EQ(options.resources, "/resources");
}

INSTANTIATE_TEST_SUITE_P(Queries, QueryAccepted,
                         ::testing::Values(Accepted{"", false, false, std::nullopt, ""},
                                           Accepted{"?", false, false, std::nullopt, ""},
                                           Accepted{"?seed=7&autoplay=1", true, false, 7, ""},
                                           Accepted{"seed=7&&autoplay", true, false, 7, ""},
                                           Accepted{"?autoplay=0&mute=1", false, true, std::nullopt, ""},
                                           Accepted{"?scene=Home%53cene", false, false, std::nullopt,
                                                    "HomeScene"},
                                           Accepted{"?seed=-3", false, false, -3, ""}));

class QueryRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(QueryRefused, SaysWhy) {
    Options options;
    std::string error;
    EXPECT_FALSE(QueryOptions::parse(GetParam(), "/resources", options, error));
    EXPECT_FALSE(error.empty());
}

// Options that make no sense in a page (headless runs, captures, files) are refused, as are bad values.
INSTANTIATE_TEST_SUITE_P(Queries, QueryRefused,
                         ::testing::Values("?headless=1", "?screenshot=1:a.png", "?script=/etc/passwd",
                                           "?seed=abc", "?seed=", "?autoplay=yes", "?wiggle=1"));

TEST(QueryDecode, EscapesAndPlusSigns) {
    EXPECT_EQ(QueryOptions::decode("a+b%20c%2Fd"), "a b c/d");
    // Broken escapes are kept as they stand rather than read past the end.
    EXPECT_EQ(QueryOptions::decode("100%"), "100%");
    EXPECT_EQ(QueryOptions::decode("%4"), "%4");
    EXPECT_EQ(QueryOptions::decode("%zz"), "%zz");
}

}  // namespace
