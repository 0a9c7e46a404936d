/*
 * Checks the text JsonWriter produces: string escaping and number formatting from tables, then one
 * nested document written call by call. In that document a key() is followed by the one value,
 * object or array that belongs to it, and begins and ends pair up.
 */
#include "desktop/host/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct EscapeCase {
    std::string text;
    std::string json;
};
// gtest finds this printer through the type's namespace, so it has to stay beside EscapeCase.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class JsonEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscape, WritesAValidString) {
    EXPECT_EQ(JsonWriter::escape(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonEscape,
    testing::Values(EscapeCase{"plain", "\"plain\""}, EscapeCase{"", "\"\""},
                    EscapeCase{"say \"hi\"", R"("say \"hi\"")"},
                    EscapeCase{"back\\slash", R"("back\\slash")"},
                    EscapeCase{"two\nlines\r\tend", R"("two\nlines\r\tend")"},
                    EscapeCase{"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
                    EscapeCase{std::string("nul\0here", 8), R"("nul\u0000here")"},
                    EscapeCase{"caf\xc3\xa9 \xe2\x98\x85", "\"caf\xc3\xa9 \xe2\x98\x85\""},
                    EscapeCase{"bad\xff", "\"bad\xef\xbf\xbd\""}, EscapeCase{"/ stays", "\"/ stays\""}));

struct NumberCase {
    double value;
    bool asFloat;
    std::string json;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.json << (c.asFloat ? " as float" : " as double");
}

class JsonNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumber, WritesTheShortestExactText) {
    JsonWriter json;
    if (GetParam().asFloat) {
        // The float overload matters: 0.1f widened to double would need the text
        // 0.10000000149011612.
        json.value(static_cast<float>(GetParam().value));
    } else {
        json.value(GetParam().value);
    }
    EXPECT_EQ(json.str(), GetParam().json);
}

// Negative zero loses its sign, and NaN and infinity, which JSON cannot hold, become null.
INSTANTIATE_TEST_SUITE_P(Table, JsonNumber,
                         testing::Values(NumberCase{0.1, true, "0.1"}, NumberCase{0.1, false, "0.1"},
                                         NumberCase{512, true, "512"}, NumberCase{-0.0, true, "0"},
                                         NumberCase{-2.5, false, "-2.5"}, NumberCase{1e30, false, "1e+30"},
                                         NumberCase{std::nan(""), true, "null"},
                                         NumberCase{std::numeric_limits<double>::infinity(), false, "null"}));

TEST(JsonWriter, NestsObjectsOnLinesAndKeepsPlainArraysInline) {
    JsonWriter json;
    json.beginObject();
    json.key("name");
    json.value("dog");
    json.key("at");
    json.beginArray();
    json.value(1);
    json.value(2.5f);
    json.endArray();
    json.key("none");
    // The cast picks the C string overload; a null pointer is written as null, not as an empty
    // string.
    json.value(static_cast<const char*>(nullptr));
    json.key("ok");
    json.value(true);
    json.key("empty");
    json.beginArray();
    json.endArray();
    json.key("kids");
    json.beginArray();
    json.beginObject();
    json.key("n");
    json.value(int64_t{-3});
    json.endObject();
    json.beginObject();
    json.endObject();
    json.endArray();
    json.endObject();
    EXPECT_EQ(json.str(), R"({
  "name": "dog",
  "at": [1, 2.5],
  "none": null,
  "ok": true,
  "empty": [],
  "kids": [
    {
      "n": -3
    },
    {}
  ]
})");
}

}  // namespace
