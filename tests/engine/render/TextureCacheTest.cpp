/*
 * Tests the shared texture cache against real picture files in a temporary resource root. The
 * fixture writes the files, points FileUtils at them and empties the cache; a test then chooses
 * whether to attach a NullRenderer. Lookups by name or full path must lead to one texture per
 * picture. Cached bytes count whole atlas pages once pictures are packed, and plain pixel bytes
 * when there is no renderer. The cache and FileUtils are singletons, so TearDown has to undo what
 * a test set on them.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "RenderTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The braces make the first factor a size_t, so the whole product is computed in that type; 4 is
// the bytes per pixel.
constexpr size_t kPageBytes = size_t{detail::TextureAtlas::kPageSize} * detail::TextureAtlas::kPageSize * 4;

// A resource root holding red.png (5x3), blue.png (2x2) and corrupt.png (not a picture).
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs cases in parallel processes; each needs its own folder.
        m_root = fs::path(::testing::TempDir()) / ("vf_texture_cache_" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        writePicture("red.png", 5, 3, Color4B(255, 0, 0, 255));
        writePicture("blue.png", 2, 2, Color4B(0, 0, 255, 255));
        std::ofstream(m_root / "corrupt.png") << "this is not a picture";
        FileUtils::getInstance()->setResourceRoot(m_root.string());
        // Entries cached by an earlier case in this process could otherwise answer for the old
        // folder.
        FileUtils::getInstance()->purgeCachedEntries();
        cache()->removeAllTextures();
    }
    void TearDown() override {
        // Renderers are locals of the test bodies and are gone by now. Detaching here also returns
        // the singleton to the state without a renderer that some tests start from.
        cache()->setRenderer(nullptr);
        cache()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot("");
        fs::remove_all(m_root);
    }

    void writePicture(const std::string& name, int width, int height, Color4B color) {
        Image image;
        fillImage(image, width, height, true, [&](int, int) { return color; });
        // ASSERT_TRUE returns from this helper only, and needs it to return void; SetUp would
        // carry on after a failed write.
        ASSERT_TRUE(image.saveToFile((m_root / name).string(), false));
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }

    fs::path m_root;
};

struct BadPicture {
    const char* name;
    const char* logLine;
};
void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one of the fixture.
class BadPictureTest : public TextureCacheTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureTest, ReturnsNullWithALogLineNamingIt) {
    LogCapture log;
    EXPECT_EQ(cache()->addImage(GetParam().name), nullptr);
    // Counted before preload is tried, so the one line comes from addImage alone.
    EXPECT_EQ(log.count(GetParam().logLine), 1u);
    EXPECT_FALSE(cache()->preload(GetParam().name));
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPictureTest,
    ::testing::Values(BadPicture{"missing.png", "TextureCache: cannot find picture 'missing.png'"},
                      BadPicture{"", "TextureCache: cannot find picture ''"},
                      BadPicture{"corrupt.png", "TextureCache: cannot decode picture 'corrupt.png'"}),
    [](const auto& info) {
        // The file names hold a dot or nothing at all, which GoogleTest does not accept in a test
        // name. The names go by position, so they must follow the order of the values above.
        return std::string(info.index == 0 ? "Missing" : info.index == 1 ? "Empty" : "Corrupt");
    });

TEST_F(TextureCacheTest, WithoutARendererTexturesCarryTheirSize) {
    Texture2D* texture = cache()->addImage("red.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    EXPECT_EQ(texture->getContentSize(), Size(5, 3));
    EXPECT_EQ(texture->getName(), 0u);
    // With no page involved the picture counts for itself: 5 * 3 * 4 = 60 bytes.
    EXPECT_EQ(cache()->getCachedBytes(), 5u * 3u * 4u);
}

TEST_F(TextureCacheTest, OneTexturePerPictureFoundByNameOrFullPath) {
    NullRenderer renderer;
    cache()->setRenderer(&renderer);
    Texture2D* first = cache()->addImage("red.png");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getName(), 0u);
    EXPECT_EQ(cache()->addImage("red.png"), first);
    EXPECT_EQ(cache()->textureForKey("red.png"), first);
    EXPECT_EQ(cache()->textureForKey(first->getSourcePath()), first);
    EXPECT_EQ(cache()->textureForKey("blue.png"), nullptr);  // never decodes
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

// A loader that resolved the path itself hands it over; the cache keys the texture by that path and
// does not look the name up again.
TEST_F(TextureCacheTest, APictureHandedOverWithItsFullPathIsKeyedByThatPath) {
    const std::string redPath = (m_root / "red.png").string();
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageFile(redPath));
    Texture2D* texture = cache()->addImageWithFullPath("red.png", redPath, decoded);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getSourcePath(), redPath);
    EXPECT_EQ(cache()->textureForKey(redPath), texture);
    EXPECT_EQ(cache()->textureForKey("red.png"), texture);
    EXPECT_EQ(cache()->addImage("red.png"), texture);
    // The path is already a key, so the same texture comes back and the decoded image makes no
    // second one.
    EXPECT_EQ(cache()->addImageWithFullPath("red.png", redPath, decoded), texture);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    LogCapture log;
    // The decoded image is valid, but without a path there is no key to store it under: the call
    // returns null, names the picture in the log and adds nothing.
    EXPECT_EQ(cache()->addImageWithFullPath("blue.png", "", decoded), nullptr);
    EXPECT_TRUE(log.contains("blue.png"));
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheHeldOnes) {
    NullRenderer renderer;
    cache()->setRenderer(&renderer);
    Texture2D* held = cache()->addImage("red.png");
    ASSERT_TRUE(held && cache()->addImage("blue.png"));
    // A second reference besides that of the cache is what marks the texture as used; blue.png has
    // none and is dropped.
    held->retain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("red.png"), held);
    EXPECT_EQ(cache()->textureForKey("blue.png"), nullptr);
    // Only the 5x3 picture is left, yet its page counts in full.
    EXPECT_EQ(cache()->getCachedBytes(), kPageBytes);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 5);  // still alive for its holder
    held->release();
}

TEST_F(TextureCacheTest, SmallPicturesShareAPageCountedOnce) {
    NullRenderer renderer;
    cache()->setRenderer(&renderer);
    Texture2D* red = cache()->addImage("red.png");
    Texture2D* blue = cache()->addImage("blue.png");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->getAtlasPage(), blue->getAtlasPage());
    EXPECT_EQ(red->getPixelsWide(), 5);
    EXPECT_EQ(cache()->getCachedBytes(), kPageBytes);
    // Reloading writes each picture again in its place.
    const int x = blue->getAtlasX();
    // The result is the number of pictures that could not be reloaded, so 0 means success.
    EXPECT_EQ(cache()->reloadAllTextures(), 0u);
    EXPECT_EQ(blue->getAtlasX(), x);
    cache()->removeUnusedTextures();
    // Nobody retained either picture, so both leave the cache, and the emptied page goes with
    // them.
    EXPECT_EQ(renderer.atlas().pageCount(), 0u);
    EXPECT_EQ(cache()->getCachedBytes(), 0u);
}

TEST_F(TextureCacheTest, ReloadReportsPicturesThatAreGone) {
    NullRenderer renderer;
    cache()->setRenderer(&renderer);
    ASSERT_TRUE(cache()->preload("red.png"));
    ASSERT_TRUE(cache()->preload("blue.png"));
    EXPECT_EQ(cache()->reloadAllTextures(), 0u);
    fs::remove(m_root / "blue.png");
    LogCapture log;
    EXPECT_EQ(cache()->reloadAllTextures(), 1u);
    EXPECT_EQ(log.count("cannot reload picture"), 1u);
    // A picture that fails to reload keeps its entry, so both textures are still there.
    EXPECT_EQ(cache()->getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, ARendererGoingAwayEmptiesTheCache) {
    {
        // The inner scope ends the renderer while the cache still refers to it. The cache must
        // drop both the pointer and the textures by itself.
        NullRenderer renderer;
        cache()->setRenderer(&renderer);
        ASSERT_TRUE(cache()->preload("red.png"));
    }
    EXPECT_EQ(cache()->getRenderer(), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, SwitchingRenderersEmptiesTheCache) {
    NullRenderer first;
    NullRenderer second;
    cache()->setRenderer(&first);
    ASSERT_TRUE(cache()->preload("red.png"));
    // Both renderers are alive here, so it is the switch itself that empties the cache. The
    // picture loaded next must belong to the second renderer, not come back as the texture of the
    // first.
    cache()->setRenderer(&second);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    Texture2D* texture = cache()->addImage("red.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getOwner(), &second);
}

}  // namespace
}  // namespace engine::test
