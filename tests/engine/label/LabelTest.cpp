/*
 * Checks how labels are created, laid out and drawn, and how they fail when a font cannot be used.
 * The fixture supplies a proportional and a monospaced font; the latter lets expected widths be
 * counted in characters. Layout is read straight from the label, while drawing goes through a
 * renderer that records calls, quads and textures for the checks to read. The font atlas cache and
 * the file lookup are process-wide, so tests compare counts before and after, and those that move
 * the resource root set it back at the end.
 */
#include "engine/nodes/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LabelTestSupport.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontAtlasCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "render/RenderTestSupport.h"
#include "support/EnginePrinters.h"
#include "support/TempDir.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The renderer is a member, so each test starts with a new one. Labels are left to the autorelease
// pool, which the base class clears in TearDown while the renderer still exists; tests must not
// release them.
class LabelTest : public FontTest {
protected:
    // All nodes share one frame and are visited in list order, so neighbouring labels have the
    // chance to batch into one draw call.
    void drawFrame(std::initializer_list<Node*> nodes) {
        m_renderer.beginFrame(Color4F(0, 0, 0, 0));
        for (Node* node : nodes)
            node->visit(&m_renderer, AffineTransform::identity());
        m_renderer.endFrame();
    }
    // Width of one character of the monospaced font at `size`.
    float monoAdvance(float size) {
        // Measured from a real label at the same size, so no test has to assume that widths scale
        // evenly with font size. A label that cannot be made gives 0.
        Label* probe = Label::create("a", m_mono, size);
        return probe ? probe->getContentSize().width : 0.f;
    }

    NullRenderer m_renderer;
};

TEST_F(LabelTest, IsACentredNodeThatKeepsItsSettings) {
    Label* label =
        Label::create("x 4", m_sans, 60, Size(200, 0), TextHAlignment::Right, TextVAlignment::Bottom);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getClassName(), "Label");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getString(), "x 4");
    EXPECT_EQ(label->getFontFile(), m_sans);
    EXPECT_EQ(label->getFontSize(), 60.f);
    EXPECT_EQ(label->getDimensions(), Size(200, 0));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_GT(label->getLineHeight(), 60.f);  // the line gap comes on top of the size
}

// A zero in the box leaves that side free: the width then follows the longest line and the height
// follows the number of lines.
struct SizeCase {
    const char* name;
    const char* text;
    Size box;  // in characters of the monospaced font (width) and lines (height)
    size_t lines;
    float widthChars;  // used when the box has no width
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelContentSize : public LabelTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LabelContentSize, IsTheBoxOrTheTextExtent) {
    const SizeCase& c = GetParam();
    const float advance = monoAdvance(30);
    // A zero advance would turn every expected width into 0 and let the width checks pass without
    // proving anything.
    ASSERT_GT(advance, 0.f);
    Label* label = Label::create(c.text, m_mono, 30);
    ASSERT_NE(label, nullptr);
    const float lineHeight = label->getLineHeight();
    // The extra half character keeps rounding from wrapping a line that just fits. With a box of
    // 10, "three four" (10 characters) fits in 10.5 advances, but "one two three" (13) does not,
    // so the text takes two lines.
    label->setDimensions(
        Size((c.box.width > 0 ? c.box.width + 0.5f : 0.f) * advance, c.box.height * lineHeight));
    EXPECT_EQ(label->getLineCount(), c.lines);
    const Size& size = label->getContentSize();
    EXPECT_FLOAT_EQ(size.width, c.box.width > 0 ? (c.box.width + 0.5f) * advance : c.widthChars * advance);
    // A fixed height wins even when the text needs more: BoxKeepsItsHeight has two lines and stays
    // one line high.
    EXPECT_FLOAT_EQ(size.height, c.box.height > 0 ? c.box.height * lineHeight : c.lines * lineHeight);
}

// The width in characters is that of the longest line, so "Hello\nWorld!" gives 6. HeightOnlyBox
// has no width to wrap at, so its 18 characters stay on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelContentSize,
    ::testing::Values(SizeCase{"Empty", "", Size(), 0, 0}, SizeCase{"SingleLine", "x 4", Size(), 1, 3},
                      SizeCase{"TwoLines", "Hello\nWorld!", Size(), 2, 6},
                      SizeCase{"FixedBox", "Hi", Size(12, 3), 1, 0},
                      SizeCase{"BoxGrowsToFit", "one two three four", Size(10, 0), 2, 0},
                      SizeCase{"BoxKeepsItsHeight", "one two three four", Size(10, 1), 2, 0},
                      SizeCase{"HeightOnlyBox", "one two three four", Size(0, 4), 1, 18}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, ChangingTextOrBoxLaysOutAgain) {
    Label* label = Label::create("", m_mono, 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));  // an empty title takes no room
    label->setString("abc");
    const Size oneLine = label->getContentSize();
    EXPECT_GT(oneLine.width, 0.f);
    EXPECT_EQ(oneLine.height, label->getLineHeight());
    label->setString("abc\nabc");
    EXPECT_EQ(label->getContentSize(), Size(oneLine.width, 2 * oneLine.height));
    // The box is 2.1 characters wide, so each "abc" has to break inside the word into "ab" and
    // "c", making four lines from two.
    label->setDimensions(Size(oneLine.width * 0.7f, 0));  // two of the three characters
    EXPECT_EQ(label->getLineCount(), 4u);
    // Removing the box must bring back the two original lines, so wrapping may not leave its
    // breaks in the text.
    label->setDimensions(Size());
    EXPECT_EQ(label->getContentSize(), Size(oneLine.width, 2 * oneLine.height));
}

// The file is relative to the temporary resource root that the test sets up.
struct BadFont {
    const char* name;
    const char* file;  // written with junk when `junk` is set
    bool junk;
    float size;
};
void PrintTo(const BadFont& c, std::ostream* os) {
    *os << c.name;
}

class LabelBadFont : public LabelTest, public ::testing::WithParamInterface<BadFont> {};

TEST_P(LabelBadFont, GivesNullWithOneLogLine) {
    const BadFont& c = GetParam();
    // A folder of its own: ctest runs the cases of this table side by side.
    const vftest::TempDir folder("vf_label_bad");
    const fs::path& root = folder.root();
    fs::create_directories(root / "fonts");
    if (c.junk) std::ofstream(root / c.file) << "not a font at all";
    FileUtils::getInstance()->setResourceRoot(root.string());
    // Purged after each change of root, so that lookups made under the old root are not reused.
    FileUtils::getInstance()->purgeCachedEntries();
    // The cache may already hold atlases from earlier tests, so the count is compared with this
    // one and not with zero. A failed load must not leave an entry behind.
    const size_t atlases = FontAtlasCache::getInstance()->getAtlasCount();
    {
        LogCapture log;
        EXPECT_EQ(Label::create("Hello", c.file, c.size), nullptr);
        // Together these two checks demand that the one line logged is the label's own; a second
        // message from a lower layer would fail the test.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(std::string("Label: cannot load font '") + c.file + "'"), 1u);
    }
    EXPECT_EQ(FontAtlasCache::getInstance()->getAtlasCount(), atlases);
    // The root outlives this test, so it has to be reset for the next one. The checks above are
    // non-fatal, so a failing one still reaches this point.
    FileUtils::getInstance()->setResourceRoot("");
    FileUtils::getInstance()->purgeCachedEntries();
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelBadFont,
                         ::testing::Values(BadFont{"Missing", "fonts/missing.ttf", false, 40},
                                           BadFont{"Corrupt", "fonts/corrupt.ttf", true, 40},
                                           BadFont{"NoName", "", false, 40},
                                           BadFont{"ZeroSize", "fonts/corrupt.ttf", true, 0}),
                         [](const ::testing::TestParamInfo<BadFont>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LabelTest, ZeroSizeOfAGoodFontIsRefusedToo) {
    LogCapture log;
    // The font is good here, so the size alone must cause the refusal, and 0.2 shows that being
    // above zero is not enough.
    EXPECT_EQ(Label::create("Hello", m_sans, 0.2f), nullptr);
    EXPECT_EQ(log.count("Label: cannot load font"), 1u);
}

TEST_F(LabelTest, AFontFileOverTheCapIsRefusedUnread) {
    const vftest::TempDir folder("vf_label_cap");
    // A good font with zeros after it, sparse, one byte over the cap: a font library would take it.
    const fs::path big = folder.root() / "fonts/big.ttf";
    fs::create_directories(big.parent_path());
    fs::copy_file(FileUtils::getInstance()->fullPathForFilename(m_sans), big);
    // Growing the file fills it with zeros, and one byte past the limit tests the exact boundary.
    fs::resize_file(big, FileLimits::kFont + 1);
    LogCapture log;
    EXPECT_EQ(Label::create("Hello", big.string(), 30), nullptr);
    EXPECT_EQ(log.countWith(big.string(), "too large"), 1u) << testing::PrintToString(log.lines());
}

class LabelInvalidUtf8 : public LabelTest, public ::testing::WithParamInterface<const char*> {};

// Each bad byte shows as one replacement character.
TEST_P(LabelInvalidUtf8, ShowsReplacementCharacters) {
    // The parameter is a C string, so a case cannot contain a zero byte.
    const std::string bad = GetParam();
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    Label* replacement = Label::create("\xEF\xBF\xBD", m_mono, 24);
    Label* label = Label::create("ok", m_mono, 24);
    ASSERT_NE(replacement, nullptr);
    ASSERT_NE(label, nullptr);
    label->setString(bad);
    // The string is kept byte for byte; the replacement shows only in the layout.
    EXPECT_EQ(label->getString(), bad);
    // The size counts bytes, so the cut-off sequence E2 82 must be two replacement characters
    // wide, not one.
    EXPECT_FLOAT_EQ(label->getContentSize().width, replacement->getContentSize().width * bad.size());
    drawFrame({label});
    EXPECT_EQ(m_renderer.stats().drawCalls, 1u);
}

// In order: a byte that is never valid, stray continuation bytes, cut-off two-byte and three-byte
// sequences, an overlong slash, a surrogate, and an obsolete five-byte form.
INSTANTIATE_TEST_SUITE_P(Bytes, LabelInvalidUtf8,
                         ::testing::Values("\xFF", "\x80\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80",
                                           "\xF8\x88\x80\x80\x80"));

TEST_F(LabelTest, DrawsAllLinesInOneCallWithOneQuadPerInkedGlyph) {
    Label* label = Label::create("Hi there\nyou", m_sans, 24);
    ASSERT_NE(label, nullptr);
    drawFrame({label});
    ASSERT_EQ(m_renderer.recordedCalls().size(), 1u);
    // "Hi", "there" and "you" give 2 + 5 + 3 quads; the space and the line break have no ink and
    // add none.
    EXPECT_EQ(m_renderer.recordedCalls()[0].quads, 10u);
    EXPECT_EQ(m_renderer.recordedCalls()[0].blend, BlendFunc::alphaPremultiplied());
}

TEST_F(LabelTest, SameFontAndSizeShareOneAtlasAndTexture) {
    Label* first = Label::create("Same glyphs", m_sans, 27);
    ASSERT_NE(first, nullptr);
    drawFrame({first});
    // Counted after the first label is drawn, so the baseline already includes the atlas and
    // texture it needed. The lookup below must find that same atlas, or the later count would
    // differ.
    const size_t atlases = FontAtlasCache::getInstance()->getAtlasCount();
    const size_t textures = m_renderer.liveTextures().size();
    detail::FontAtlas* atlas = FontAtlasCache::getInstance()->atlasFor(m_sans, 27);
    ASSERT_NE(atlas, nullptr);
    const size_t glyphs = atlas->glyphCount();

    // Made of the same letters in another order, so the atlas has no new glyph to add.
    Label* second = Label::create("glyphs Same", m_sans, 27);
    ASSERT_NE(second, nullptr);
    drawFrame({first, second});
    EXPECT_EQ(FontAtlasCache::getInstance()->getAtlasCount(), atlases);
    EXPECT_EQ(m_renderer.liveTextures().size(), textures);
    EXPECT_EQ(atlas->glyphCount(), glyphs);
    // Sharing the texture, the two labels batch into one draw.
    EXPECT_EQ(m_renderer.stats().drawCalls, 1u);

    // Another size is another atlas.
    detail::FontAtlas* other = FontAtlasCache::getInstance()->atlasFor(m_sans, 28);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, atlas);
    EXPECT_EQ(other->pixelSize(), 28);
}

TEST_F(LabelTest, AtlasPagesKeepTheirPixelsForAContextLoss) {
    Label* label = Label::create("H", m_sans, 31);
    ASSERT_NE(label, nullptr);
    drawFrame({label});
    detail::FontAtlas* atlas = FontAtlasCache::getInstance()->atlasFor(m_sans, 31);
    ASSERT_NE(atlas, nullptr);
    Texture2D* page = atlas->pageTexture(0);
    ASSERT_NE(page, nullptr);
    Image* kept = page->getKeptImage();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isPremultipliedAlpha());
    // White coverage: every inked pixel has equal channels, and some are fully covered.
    uint8_t strongest = 0;
    // Starts true and stays false after one bad pixel. Clear pixels pass as well, since all four
    // channels are 0, so the check for 255 is what rules out an empty page.
    bool white = true;
    for (int y = 0; y < kept->getHeight(); ++y) {
        for (int x = 0; x < kept->getWidth(); ++x) {
            const Color4B p = kept->getPixel(x, y);
            white = white && p.r == p.a && p.g == p.a && p.b == p.a;
            strongest = std::max(strongest, p.a);
        }
    }
    EXPECT_TRUE(white);
    EXPECT_EQ(strongest, 255);
}

TEST_F(LabelTest, LaysOutWithoutARenderer) {
    Label* label = Label::create("Hello", m_mono, 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 5 * monoAdvance(30));
    // Passing no renderer must be harmless: the test succeeds if this call returns.
    label->visit(nullptr, AffineTransform::identity());
}

// The game's own font, once the asset build has produced it.
TEST(LabelGameFont, LoadsTheDialogFont) {
    // This test does not use the fixture, so it runs without the DejaVu fonts but has to clear the
    // pool and reset the root itself.
    const std::string root = VF_RESOURCE_DIR;
    if (root.empty() || !fs::exists(fs::path(root) / "fonts/SWZ721KR.ttf"))
        GTEST_SKIP() << "fonts/SWZ721KR.ttf has not been generated";
    FileUtils::getInstance()->setResourceRoot(root);
    FileUtils::getInstance()->purgeCachedEntries();
    Label* label = Label::create("Your image was saved to your Camera Roll!", "fonts/SWZ721KR.ttf", 40,
                                 Size(464, 360), TextHAlignment::Center, TextVAlignment::Top);
    ASSERT_NE(label, nullptr);
    // Both sides of the box are fixed, so the size must match it whatever the font's metrics; the
    // line count below shows that the text really wrapped.
    EXPECT_EQ(label->getContentSize(), Size(464, 360));
    EXPECT_GE(label->getLineCount(), 2u);
    NullRenderer renderer;
    renderer.beginFrame(Color4F(0, 0, 0, 0));
    label->visit(&renderer, AffineTransform::identity());
    renderer.endFrame();
    EXPECT_EQ(renderer.stats().drawCalls, 1u);
    // Drops the label while the local renderer it was drawn with is still alive.
    AutoreleasePool::getInstance().clear();
    FileUtils::getInstance()->setResourceRoot("");
    FileUtils::getInstance()->purgeCachedEntries();
}

}  // namespace
}  // namespace engine::test
