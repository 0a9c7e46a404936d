/*
 * Checks that pictures named in advance are decoded and put into the TextureCache a few per frame,
 * before anyone asks for them. `prefetch` queues the names; a worker thread decodes them until
 * they count as ready, and running frames, or a direct `deliverReady`, moves them into the cache.
 * Without a worker the frames do the decoding as well. Prefetcher and cache are singletons shared
 * by all tests, so the fixture resets them around each one.
 */
#include "engine/render/TexturePrefetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessDirector.h"
#include "support/LogCapture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A resource root holding red.png (5x3), blue.png (2x2) and corrupt.png (not a picture).
class TexturePrefetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory;
        // the removal that follows clears what an earlier process with the same id may have left.
        m_root = fs::path(::testing::TempDir()) / ("vf_prefetch_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        writePicture("red.png", 5, 3);
        writePicture("blue.png", 2, 2);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(m_root / "corrupt.png") << "this is not a picture";
        FileUtils::getInstance()->setResourceRoot(m_root.string());
        FileUtils::getInstance()->purgeCachedEntries();
        cache()->removeAllTextures();
        // One hand-over per frame unless a test sets a budget.
        prefetcher()->setFrameBudget(std::chrono::nanoseconds(0));
    }
    void TearDown() override {
        // Comes before the files are removed, so that no worker is still reading them. The
        // settings after it would otherwise carry over into the next test through the singleton.
        prefetcher()->cancel();
        prefetcher()->setDecodesOnMainThread(false);
        prefetcher()->setFrameBudget(std::chrono::milliseconds(4));
        prefetcher()->setClock({});
        cache()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot("");
        fs::remove_all(m_root);
    }

    void writePicture(const std::string& name, int width, int height) {
        Image image;
        fillImage(image, width, height, true, [](int, int) { return Color4B(255, 0, 0, 255); });
        // A failed assertion leaves only this helper, not the test that called it; the test goes
        // on with the picture missing.
        ASSERT_TRUE(image.saveToFile((m_root / name).string(), false));
    }
    // Waits (a bounded while) for the worker to have decoded `count` pictures.
    bool waitForReady(size_t count) const {
        // Gives up after 2000 waits of 5 ms, about ten seconds. The result demands the exact
        // count, so too many ready pictures fail as well.
        for (int i = 0; i < 2000 && prefetcher()->readyCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return prefetcher()->readyCount() == count;
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }
    static TexturePrefetcher* prefetcher() { return TexturePrefetcher::getInstance(); }
    // Tells whether frames still step the prefetcher; the tests use it to see that it stops once
    // nothing is pending.
    bool stepsScheduled() const {
        return m_director.director()->getScheduler()->isUpdateScheduled(prefetcher());
    }

    fs::path m_root;
    vftest::HeadlessDirector m_director;
};

TEST_F(TexturePrefetcherTest, DecodedPicturesReachTheCacheOnePerFrameAndBadOnesAreLeftToTheirUser) {
    m_director.director()->runWithScene(Scene::create());
    m_director.runFrames(1);
    vftest::LogCapture log;
    // Mixes the awkward inputs: a name listed twice, one without a file, and one whose file cannot
    // be decoded. Two usable pictures remain.
    prefetcher()->prefetch({"red.png", "missing.png", "blue.png", "red.png", "corrupt.png"});
    ASSERT_TRUE(waitForReady(2));
    // The corrupt picture is last in the list, so two pictures can be ready before the worker has
    // reached it; this waits until it has been dropped.
    for (int i = 0; i < 100 && prefetcher()->pendingCount() > 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(prefetcher()->pendingCount(), 2u) << "the corrupt picture is dropped";
    // Read once the worker is done: it logs the corrupt picture itself.
    EXPECT_TRUE(log.contains("TexturePrefetcher: no picture 'missing.png'"));
    EXPECT_EQ(cache()->getTextureCount(), 0u) << "nothing is uploaded off the frame";

    // The counter runs on across tests, so only the difference is compared.
    const uint64_t delivered = prefetcher()->deliveredCount();
    m_director.runFrames(1);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    m_director.runFrames(1);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    EXPECT_EQ(prefetcher()->deliveredCount(), delivered + 2);
    EXPECT_EQ(prefetcher()->pendingCount(), 0u);
    EXPECT_FALSE(stepsScheduled());

    Texture2D* red = cache()->textureForKey("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPixelsWide(), 5);
    EXPECT_EQ(cache()->addImage("red.png"), red) << "a later ask finds it, not a second decode";
    EXPECT_EQ(cache()->textureForKey("corrupt.png"), nullptr);
}

// The fade's frames are the last before the scene that wants the pictures: they work on them too.
TEST_F(TexturePrefetcherTest, TheFramesOfAFadeHandPicturesOverToo) {
    m_director.director()->runWithScene(Scene::create());
    m_director.runFrames(1);
    m_director.director()->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    m_director.runFrames(1);
    prefetcher()->prefetch({"red.png", "blue.png"});
    ASSERT_TRUE(waitForReady(2));
    m_director.runFrames(2);
    // Proves that the fade was still running; otherwise ordinary frames of the new scene could
    // have delivered the pictures and the test would pass for the wrong reason.
    ASSERT_NE(dynamic_cast<TransitionFade*>(m_director.director()->getRunningScene()), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
}

TEST_F(TexturePrefetcherTest, ANewListKeepsWhatItSharesWithTheOldAndSkipsCachedPictures) {
    prefetcher()->prefetch({"red.png", "blue.png"});
    ASSERT_TRUE(waitForReady(2));
    prefetcher()->prefetch({"blue.png"});
    // No wait before this check: blue.png must keep its decoded pixels from the earlier list,
    // while red.png, though ready, is dropped.
    EXPECT_EQ(prefetcher()->readyCount(), 1u);
    EXPECT_EQ(prefetcher()->pendingCount(), 1u);
    prefetcher()->deliverReady();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_NE(cache()->textureForKey("blue.png"), nullptr);
    EXPECT_FALSE(stepsScheduled());

    prefetcher()->prefetch({"blue.png"});
    EXPECT_EQ(prefetcher()->pendingCount(), 0u) << "already cached";
}

TEST_F(TexturePrefetcherTest, CancelForgetsEverythingAndWaitsForTheWorker) {
    prefetcher()->prefetch({"red.png", "blue.png", "corrupt.png"});
    // Called at once, while the worker may be in the middle of a picture. The frames run
    // afterwards would bring a late result to light.
    prefetcher()->cancel();
    EXPECT_EQ(prefetcher()->pendingCount(), 0u);
    EXPECT_EQ(prefetcher()->readyCount(), 0u);
    EXPECT_FALSE(stepsScheduled());
    m_director.runFrames(2);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

// Without threads (the browser) the frames decode the pictures themselves, one each, so a scene's
// pictures are ready when it comes without one long frame of decoding them all.
TEST_F(TexturePrefetcherTest, WithoutAWorkerEachFrameDecodesOnePicture) {
    prefetcher()->setDecodesOnMainThread(true);
    writePicture("green.png", 3, 3);
    m_director.director()->runWithScene(Scene::create());
    m_director.runFrames(1);
    prefetcher()->prefetch({"red.png", "missing.png", "corrupt.png", "blue.png", "green.png"});
    // Five names leave four: the missing file is noticed on queueing, the corrupt one only when a
    // frame tries to decode it.
    EXPECT_EQ(prefetcher()->pendingCount(), 4u);
    EXPECT_EQ(prefetcher()->readyCount(), 0u) << "nothing is decoded outside a frame";
    // Cached by its own user meanwhile: skipped without a frame of its own.
    ASSERT_NE(cache()->addImage("blue.png"), nullptr);

    m_director.runFrames(1);
    EXPECT_NE(cache()->textureForKey("red.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    m_director.runFrames(1);
    EXPECT_EQ(cache()->getTextureCount(), 2u) << "the corrupt picture took its frame and is left to its user";
    // blue.png is next in line but already cached, so this same frame passes over it and decodes
    // green.png.
    m_director.runFrames(1);
    EXPECT_NE(cache()->textureForKey("green.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 3u);
    EXPECT_EQ(prefetcher()->pendingCount(), 0u);
    EXPECT_FALSE(stepsScheduled());
}

TEST_F(TexturePrefetcherTest, WithoutAWorkerTheFramesOfAFadeDecodeToo) {
    prefetcher()->setDecodesOnMainThread(true);
    m_director.director()->runWithScene(Scene::create());
    m_director.runFrames(1);
    m_director.director()->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    m_director.runFrames(1);
    prefetcher()->prefetch({"red.png", "blue.png"});
    // With the budget at zero each frame takes one picture, so two frames are just enough for the
    // list.
    m_director.runFrames(2);
    ASSERT_NE(dynamic_cast<TransitionFade*>(m_director.director()->getRunningScene()), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    EXPECT_EQ(prefetcher()->pendingCount(), 0u);
}

// Time as the budget sees it runs only with the work: every picture in the cache has cost kCost. A
// frame then never goes over its budget by more than one picture, never stops short of it while
// pictures are waiting, and always hands one over.
TEST_F(TexturePrefetcherTest, AFrameOverrunsItsBudgetByOnePictureAtMost) {
    constexpr int64_t kCost = 3'000'000;
    constexpr int kPictures = 12;
    std::vector<std::string> names;
    for (int i = 0; i < kPictures; ++i) {
        names.push_back(std::to_string(i) + "_wide.png");
        // Widths run from 2 to 13, so no two pictures are alike in size.
        writePicture(names.back(), 2 + i, 2);
    }
    // The clock reads the cache count times kCost: it stands still while the test waits and jumps
    // by one cost per delivered picture, which makes the outcome independent of the machine's
    // speed.
    prefetcher()->setClock([] { return static_cast<int64_t>(cache()->getTextureCount()) * kCost; });
    m_director.director()->runWithScene(Scene::create());
    m_director.runFrames(1);
    // For seven and a half, seven pictures cost 21 ms of a 22.5 ms budget, so an eighth must
    // follow; its 24 ms stay below the limit of 25.5 ms. The first frame thus takes eight pictures
    // and the second the remaining four.
    const struct {
        const char* name;
        bool onMainThread;
        int64_t budget;
    } cases[] = {
        {"no budget, worker", false, 0},
        {"a third of a picture, worker", false, kCost / 3},
        {"two pictures, worker", false, 2 * kCost},
        {"seven and a half, worker", false, kCost * 15 / 2},
        {"two pictures, no worker", true, 2 * kCost},
        {"five and a bit, no worker", true, 5 * kCost + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pending work is dropped before the cache is emptied and the mode switched, so nothing
        // from the previous case can slip into this one. Emptying the cache also sets the clock
        // back to zero.
        prefetcher()->cancel();
        cache()->removeAllTextures();
        prefetcher()->setDecodesOnMainThread(c.onMainThread);
        prefetcher()->setFrameBudget(std::chrono::nanoseconds(c.budget));
        prefetcher()->prefetch(names);
        // Without a worker nothing becomes ready outside a frame, so waiting here would only time
        // out.
        if (!c.onMainThread) {
            ASSERT_TRUE(waitForReady(kPictures));
        }
        size_t before = 0;
        // Each frame owes at least one picture, so kPictures frames must suffice; the bound also
        // ends the loop if delivery stalls, and the count after it then fails.
        for (int frame = 0; frame < kPictures && before < kPictures; ++frame) {
            m_director.runFrames(1);
            const size_t done = cache()->getTextureCount() - before;
            const int64_t spent = static_cast<int64_t>(done) * kCost;
            EXPECT_GE(done, 1u) << "frame " << frame;
            EXPECT_LE(spent, c.budget + kCost) << "frame " << frame;
            // The frame that empties the list may stop below its budget, so the lower bound
            // applies only while pictures are still waiting.
            if (cache()->getTextureCount() < kPictures) {
                EXPECT_GE(spent, c.budget) << "frame " << frame << " stopped with time left";
            }
            before = cache()->getTextureCount();
        }
        EXPECT_EQ(cache()->getTextureCount(), static_cast<size_t>(kPictures));
    }
}

}  // namespace
}  // namespace engine::test
