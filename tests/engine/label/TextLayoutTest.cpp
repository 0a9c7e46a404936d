/*
 * Lays out text with the DejaVu fonts and checks how lines break, how wide they measure, how
 * alignment moves them and how the resulting quads are grouped. Most tests pass UTF-8 through the
 * fixture's layout helper, which decodes it and fills the shared m_layout, and then read lines,
 * content size, quads and runs back from that object. The atlas comes from SetUp and lives until
 * TearDown. QuadsAreGroupedByPage instead brings its own larger atlas and hands code points to
 * m_layout directly.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Utf8.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

using detail::FontAtlas;
using detail::TextLayout;

// Layouts in the monospaced DejaVu, where every glyph advances by the same whole number of pixels, so
// expected widths are counts of characters.
class TextLayoutTest : public FontTest {
protected:
    // GTEST_SKIP in the base SetUp returns from that function alone, so the skip has to be tested
    // here. Without that check a missing font would go on to FontAtlas::create as an empty path. A
    // failed ASSERT in SetUp makes gtest pass over the test body, so the bodies can use m_atlas
    // and m_advance unchecked.
    void SetUp() override {
        FontTest::SetUp();
        if (IsSkipped()) return;
        m_atlas = FontAtlas::create(m_mono, 20);
        ASSERT_NE(m_atlas, nullptr);
        m_advance = m_atlas->glyph(U'a').advance;
        ASSERT_GT(m_advance, 0.f);
    }
    void TearDown() override {
        // gtest calls TearDown even after a skipped or failed SetUp, so m_atlas may still be null
        // here.
        safeRelease(m_atlas);
        FontTest::TearDown();
    }

    // Each call refills the same m_layout, so a test that compares two layouts must copy what it
    // needs from the first before calling again.
    void layout(const std::string& text, const Size& box, TextHAlignment h = TextHAlignment::Left,
                TextVAlignment v = TextVAlignment::Top) {
        std::vector<char32_t> codepoints;
        detail::decodeUtf8(text, codepoints);
        m_layout.layout(codepoints, *m_atlas, box, h, v);
    }
    // Half a character of slack, so a box "n.5 characters wide" holds exactly n.
    float boxWidth(float chars) const { return chars > 0.f ? (chars + 0.5f) * m_advance : 0.f; }

    FontAtlas* m_atlas = nullptr;
    float m_advance = 0.f;
    TextLayout m_layout;
};

struct WrapCase {
    // Doubles as the suffix of the generated test's name, so gtest needs it unique within the
    // suite and free of spaces and punctuation.
    const char* name;
    const char* text;
    float boxChars;  // 0: no box
    // Expected width of each line in characters; its size is also the expected number of lines, so
    // {} means no line at all.
    std::vector<int> lineChars;
};
// gtest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLayoutWrap : public TextLayoutTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextLayoutWrap, BreaksLinesAndMeasuresThem) {
    const WrapCase& c = GetParam();
    // A height of 0 leaves the height open: the content then measures as many line heights as
    // there are lines.
    layout(c.text, Size(boxWidth(c.boxChars), 0));
    // An ASSERT, because the loop below indexes the layout's lines by the expected count.
    ASSERT_EQ(m_layout.lineCount(), c.lineChars.size());
    int widest = 0;
    for (size_t i = 0; i < c.lineChars.size(); ++i) {
        EXPECT_FLOAT_EQ(m_layout.lineWidth(i), c.lineChars[i] * m_advance) << "line " << i;
        // The 0.2 case is left out: its box is 0.7 advances wide, yet every line still takes one
        // whole glyph and so sticks out.
        if (c.boxChars >= 1.f) {
            EXPECT_LE(m_layout.lineWidth(i), boxWidth(c.boxChars)) << "line " << i;
        }
        widest = std::max(widest, c.lineChars[i]);
    }
    // With a box the content takes the width of the box, not of its longest line: KeepsWhatFits
    // expects 7.5 advances although its longest line has 7.
    const float expectedWidth = c.boxChars > 0.f ? boxWidth(c.boxChars) : widest * m_advance;
    EXPECT_EQ(m_layout.contentSize(), Size(expectedWidth, m_atlas->lineHeight() * c.lineChars.size()));
}

// Empty text gives no lines, but a trailing newline opens an empty one. Spaces count at the start
// of a line and not at its end. In ShortThenLongWord the box holds 4 characters: "ab" stays alone,
// the space at the break is dropped, and the ten letters that fit on no line are cut into 4, 4 and
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutWrap,
    ::testing::Values(
        WrapCase{"Empty", "", 0, {}}, WrapCase{"OneLine", "Hello", 0, {5}},
        WrapCase{"Newline", "aaa\nbb", 0, {3, 2}}, WrapCase{"TrailingNewline", "a\n", 0, {1, 0}},
        WrapCase{"EmptyMiddleLine", "a\n\nb", 0, {1, 0, 1}}, WrapCase{"LeadingSpacesCount", "  aaa", 0, {5}},
        WrapCase{"TrailingSpacesDoNot", "aaa  ", 0, {3}}, WrapCase{"NoBoxNoWrap", "aaa bbb ccc", 0, {11}},
        WrapCase{"BreaksAtSpace", "aaa bbb", 5, {3, 3}}, WrapCase{"KeepsWhatFits", "aaa bbb ccc", 7, {7, 3}},
        WrapCase{"DropsSpacesAtBreak", "aaa    bbb", 4, {3, 3}}, WrapCase{"ExactFit", "aaa bbb", 7, {7}},
        WrapCase{"LongWordByCharacters", "abcdefghijkl", 4, {4, 4, 4}},
        WrapCase{"ShortThenLongWord", "ab abcdefghij", 4, {2, 4, 4, 2}},
        WrapCase{"NewlineInsideBox", "aa\nbbb cc", 5, {2, 3, 2}},
        WrapCase{"BoxNarrowerThanAGlyph", "abc", 0.2f, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// The lowest and leftmost corner over all quads.
Vec2 inkOrigin(const TextLayout& layout) {
    // Starts far beyond any real position so that the first quad replaces it; a layout without
    // quads would return these values unchanged.
    Vec2 origin(1e9f, 1e9f);
    for (const Quad& q : layout.quads()) {
        origin.x = std::min(origin.x, q.bl.position.x);
        origin.y = std::min(origin.y, q.bl.position.y);
    }
    return origin;
}

// Shifts are measured against the same text laid out left and top, so the expected values need not
// know where inside its cell a glyph's ink begins.
struct AlignCase {
    const char* name;
    TextHAlignment h;
    TextVAlignment v;
    float shiftXChars;  // from left alignment, in characters
    float shiftYLines;  // from top alignment, in lines (downwards)
};
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLayoutAlign : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

// A two-character line in a box ten characters wide and three lines high.
TEST_P(TextLayoutAlign, MovesTheInkWithinTheBox) {
    const AlignCase& c = GetParam();
    const Size box(10 * m_advance, 3 * m_atlas->lineHeight());
    layout("ab", box);
    const Vec2 reference = inkOrigin(m_layout);
    layout("ab", box, c.h, c.v);
    EXPECT_EQ(m_layout.contentSize(), box);
    const Vec2 origin = inkOrigin(m_layout);
    EXPECT_NEAR(origin.x - reference.x, c.shiftXChars * m_advance, 0.5f);
    // Quad positions grow upwards while shiftYLines counts downwards, hence the swapped operands
    // compared with x.
    EXPECT_NEAR(reference.y - origin.y, c.shiftYLines * m_atlas->lineHeight(), 0.5f);
}

// The shifts follow from the free space. Two characters in a box of ten leave 8, so centring moves
// the line by 4 and right alignment by 8. One line in a box of three leaves 2, so the centre is 1
// line down and the bottom 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutAlign,
    ::testing::Values(AlignCase{"LeftTop", TextHAlignment::Left, TextVAlignment::Top, 0, 0},
                      AlignCase{"CenterTop", TextHAlignment::Center, TextVAlignment::Top, 4, 0},
                      AlignCase{"RightTop", TextHAlignment::Right, TextVAlignment::Top, 8, 0},
                      AlignCase{"LeftCenter", TextHAlignment::Left, TextVAlignment::Center, 0, 1},
                      AlignCase{"RightBottom", TextHAlignment::Right, TextVAlignment::Bottom, 8, 2}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// The text has eight code points, but the space and the newline draw nothing, which leaves six
// quads. Their coordinates are relative to the lower left corner of the box.
TEST_F(TextLayoutTest, TopAlignedInkStaysInsideTheBoxAndSpacesMakeNoQuads) {
    const Size box(10 * m_advance, 2 * m_atlas->lineHeight());
    layout("ab cd\nef", box);
    EXPECT_EQ(m_layout.quads().size(), 6u);
    for (const Quad& q : m_layout.quads()) {
        EXPECT_GE(q.bl.position.x, 0.f);
        EXPECT_LE(q.tr.position.x, box.width);
        EXPECT_GE(q.bl.position.y, 0.f);
        EXPECT_LE(q.tr.position.y, box.height);
    }
    // The few glyphs share one atlas page, so a single run has to cover all six quads.
    ASSERT_EQ(m_layout.runs().size(), 1u);
    EXPECT_EQ(m_layout.runs()[0].count, 6u);
}

// SetUp has already asked the atlas for 'a', so a count of two also shows that this earlier lookup
// is shared with the layout and not added again.
TEST_F(TextLayoutTest, GlyphsAreRenderedOnceAndCarryTheirPicture) {
    layout("abab", Size());
    const size_t glyphs = m_atlas->glyphCount();
    EXPECT_EQ(glyphs, 2u);
    layout("baba", Size());
    EXPECT_EQ(m_atlas->glyphCount(), glyphs);
    // The page holds the coverage where the first quad samples it.
    ASSERT_EQ(m_atlas->pageCount(), 1u);
    const detail::AtlasGlyph& b = m_atlas->glyph(U'b');
    EXPECT_LT(b.u0, b.u1);
    EXPECT_LT(b.v0, b.v1);
}

// A large size with many distinct glyphs spills onto more pages; each run then covers one page only.
TEST_F(TextLayoutTest, QuadsAreGroupedByPage) {
    FontAtlas* big = FontAtlas::create(m_sans, 100);
    ASSERT_NE(big, nullptr);
    std::vector<char32_t> text;
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        text.push_back(c);
    for (char32_t c = U'a'; c <= U'z'; ++c)
        text.push_back(c);
    for (char32_t c = U'0'; c <= U'9'; ++c)
        text.push_back(c);
    // These 64 code points bring the text to 26 + 26 + 10 + 64 = 126. None of them is a space,
    // which is why the number of quads can be compared with text.size() below.
    for (char32_t c = 0xC0; c <= 0xFF; ++c)
        text.push_back(c);
    m_layout.layout(text, *big, Size(), TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_GE(big->pageCount(), 2u);
    size_t total = 0;
    std::vector<uint32_t> pages;
    for (const detail::GlyphRun& run : m_layout.runs()) {
        // Runs must follow one another without gaps or overlap: each starts where the counts
        // before it end.
        EXPECT_EQ(run.first, total);
        total += run.count;
        pages.push_back(run.page);
    }
    EXPECT_EQ(total, m_layout.quads().size());
    EXPECT_EQ(total, text.size());
    EXPECT_EQ(pages.size(), big->pageCount());
    // Sorted and without equal neighbours means strictly rising page numbers. Together with the
    // matching count, each page has exactly one run.
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
    EXPECT_EQ(std::adjacent_find(pages.begin(), pages.end()), pages.end());
    big->release();
}

}  // namespace
}  // namespace engine::test
