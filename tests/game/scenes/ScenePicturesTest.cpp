#include "Shell/ScenePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Shell/GameController.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePrefetcher.h"
#include "game/support/LaunchedGame.h"
#include "support/HeadlessDirector.h"

namespace {

struct SceneCase {
    const char* name;
    ChainScene scene;
    std::function<void()> enter;
    // How long the scene runs, left alone, before the last look: what it shows a player who does
    // nothing (a hint, its second page) counts too, the next scene's pictures do not. The loading
    // scene moves on after 3 s; the sleep scene after 9.75 s, its last picture shown at 8.25 s.
    double aloneSeconds;
};

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.name;
}

const SceneCase kScenes[] = {
    {"Loading", ChainScene::Loading, [] { GameController::getInstance()->enterLoadingScene(); }, 2.5},
    {"Home", ChainScene::Home, [] { GameController::getInstance()->enterHomeScene(); }, 10.5},
    {"Sleep", ChainScene::Sleep, [] { GameController::getInstance()->enterSleepScene(); }, 9.0},
    {"Track", ChainScene::Track, [] { GameController::getInstance()->enterTrackScene(); }, 10.5},
    {"Shoot", ChainScene::Shoot, [] { GameController::getInstance()->enterShootScene(); }, 10.5},
    {"Climb", ChainScene::Climb, [] { GameController::getInstance()->enterClimbScene(); }, 10.5},
    {"Race", ChainScene::Race, [] { GameController::getInstance()->enterRaceScene(); }, 10.5},
    {"DressUp", ChainScene::DressUp, [] { GameController::getInstance()->enterDressScene(); }, 10.5},
};

// Every picture of the art pack, as the manifest names them.
std::vector<std::string> packPictures() {
    // Each line is split at tabs and only the first two fields are read: a name is kept when the
    // second field is "image". If the file cannot be opened the result is empty, and any cached
    // texture then counts as foreign to the pack.
    std::ifstream in(std::string(VF_SOURCE_DIR) + "/assets/manifest.tsv");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, kind;
        if (std::getline(fields, name, '\t') && std::getline(fields, kind, '\t') && kind == "image")
            names.push_back(name);
    }
    return names;
}

// The game launched on the real art pack, headless and without a renderer (textures keep their size).
class ScenePicturesTest : public ::testing::TestWithParam<SceneCase> {
protected:
    // A failed launch is fatal here, so the test body does not run.
    void SetUp() override { ASSERT_TRUE(m_game.launch(1024, 768, 7)); }

    engine::TextureCache* cache() const { return engine::TextureCache::getInstance(); }

    // Has to be declared before m_director, whose initializer reads it.
    vftest::LaunchedGame m_game;
    vftest::HeadlessDirector& m_director = m_game.director();
};

// Cached pack pictures the list leaves out; every cached texture must be a pack picture.
::testing::AssertionResult onlyListed(const std::vector<std::string>& listed, const char* when) {
    // The check goes one way: a listed picture that the scene did not load is no failure.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    size_t pack = 0;
    std::string unlisted;
    for (const std::string& name : packPictures()) {
        if (!cache->textureForKey(name)) continue;
        ++pack;
        if (std::find(listed.begin(), listed.end(), name) == listed.end())
            unlisted += "\n  \"" + name + "\",";
    }
    if (!unlisted.empty()) return ::testing::AssertionFailure() << when << " it also loads:" << unlisted;
    // With 12 textures cached and 10 of them found in the pack, 2 came from elsewhere.
    if (pack != cache->getTextureCount())
        return ::testing::AssertionFailure() << when << " it loads " << cache->getTextureCount() - pack
                                             << " pictures from outside the art pack";
    return ::testing::AssertionSuccess();
}

TEST_P(ScenePicturesTest, BuildingAndPlayingTheSceneDecodesNothingOutsideItsList) {
    const SceneCase& c = GetParam();
    engine::TexturePrefetcher::getInstance()->cancel();
    cache()->removeAllTextures();
    const std::vector<std::string>& listed = ScenePictures::of(c.scene);
    for (const std::string& name : listed)
        EXPECT_TRUE(cache()->preload(name)) << name << " is listed but cannot be loaded";
    EXPECT_EQ(cache()->getTextureCount(), listed.size()) << "a picture is listed twice";
    // Only what the scene loads itself counts here, not the next scene's pictures loaded ahead.
    cache()->removeAllTextures();

    c.enter();
    engine::TexturePrefetcher::getInstance()->cancel();
    // Built and fading in (dress-up empties the cache once the fade is over), then playing.
    m_director.runSeconds(0.4);
    EXPECT_TRUE(onlyListed(listed, "while fading in")) << c.name;
    m_director.runSeconds(2.1);
    EXPECT_TRUE(onlyListed(listed, "once playing")) << c.name;
    m_director.runSeconds(c.aloneSeconds - 2.5);
    EXPECT_TRUE(onlyListed(listed, "left alone")) << c.name;
}

class NextScenePicturesTest : public ScenePicturesTest {};

// The frames of a scene decode the next scene's pictures ahead, as they do in the browser: three
// seconds in (the loading scene: two), every picture the next scene loads is cached before it is built.
TEST_P(NextScenePicturesTest, AreAllCachedBeforeItIsBuilt) {
    const SceneCase& c = GetParam();
    engine::TexturePrefetcher* prefetcher = engine::TexturePrefetcher::getInstance();
    prefetcher->setDecodesOnMainThread(true);
    cache()->removeAllTextures();
    c.enter();
    m_director.runSeconds(std::min(3.0, c.aloneSeconds - 0.5));
    std::string missing;
    for (const std::string& name : ScenePictures::of(ScenePictures::successor(c.scene)))
        if (!cache()->textureForKey(name)) missing += " " + name;
    prefetcher->setDecodesOnMainThread(false);
    EXPECT_EQ(missing, "") << c.name << " leaves these to the next scene's build";
}

INSTANTIATE_TEST_SUITE_P(Chain, ScenePicturesTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

// The dress-up scene loads its own finish page ahead instead of the home scene's pictures.
std::vector<SceneCase> scenesBeforeAnother() {
    std::vector<SceneCase> cases;
    for (const SceneCase& c : kScenes)
        if (c.scene != ChainScene::DressUp) cases.push_back(c);
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Chain, NextScenePicturesTest, ::testing::ValuesIn(scenesBeforeAnother()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
