/*
 * Checks that a recipe made from an effect file yields a separate, fresh particle system on each
 * call, equal to one loaded directly from the file. The fixture starts without the file, and each
 * test decides when it is written or removed, which brings out the caching rule: a failed read is
 * tried again on the next call, while a successful one is kept and needs the file no more.
 */
#include "Component/ParticleRecipe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/support/GameTestEnvironment.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

constexpr const char* kEffect = "Particle/sparkle.plist";
constexpr const char* kMissingLine = "ParticleSystem: cannot load 'Particle/sparkle.plist'";

class ParticleRecipeTest : public ::testing::Test {
protected:
    // Not part of a SetUp, so a test can call create() before the effect exists. The picture goes
    // in as well, because the effect names it as its texture.
    void writeEffect() {
        m_env.addPicture("Particle/spark.png");
        std::ofstream(m_env.root() / kEffect)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "<key>maxParticles</key><real>12</real>\n<key>particleLifespan</key><real>0.4</real>\n"
               "<key>duration</key><real>0.25</real>\n<key>emitterType</key><real>0</real>\n"
               "<key>sourcePositionVariancex</key><real>7</real>\n"
               "<key>textureFileName</key><string>spark.png</string>\n</dict>\n</plist>\n";
        // The file may have been looked up in vain before, so cached entries have to go for the
        // new file to be found.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    vftest::HeadlessDirector m_director;
    vftest::GameTestEnvironment m_env;
};

TEST_F(ParticleRecipeTest, EverySystemIsANewOneAsTheFileDescribesIt) {
    writeEffect();
    ParticleRecipe recipe(kEffect);
    engine::ParticleSystem* first = recipe.create();
    ASSERT_NE(first, nullptr);
    // What a caller changes on one system stays with it.
    first->setPosVar(engine::Vec2(90, 90));
    first->setDuration(5.f);

    engine::ParticleSystem* second = recipe.create();
    engine::ParticleSystem* direct = engine::ParticleSystem::create(kEffect);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(direct, nullptr);
    EXPECT_NE(second, first);
    // The systems are separate objects, but they share one texture.
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(second->getTotalParticles(), direct->getTotalParticles());
    EXPECT_EQ(second->getTotalParticles(), 12);
    EXPECT_FLOAT_EQ(second->getDuration(), direct->getDuration());
    EXPECT_EQ(second->getPosVar(), direct->getPosVar());
    // The file gives only the x variance, 7, so y is 0; the (90, 90) set on the first system has
    // not leaked into the recipe.
    EXPECT_EQ(second->getPosVar(), engine::Vec2(7, 0));
    EXPECT_EQ(second->getEmissionRate(), direct->getEmissionRate());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(second->getParticleCount(), 0);
}

TEST_F(ParticleRecipeTest, MissingFileFailsWithItsLineEachTimeUntilItAppears) {
    ParticleRecipe recipe(kEffect);
    EXPECT_EQ(recipe.create(), nullptr);
    EXPECT_EQ(recipe.create(), nullptr);
    // One line for each failed call: the failure is not remembered silently.
    EXPECT_EQ(m_director.countLogLines(kMissingLine), 2u);

    writeEffect();
    engine::ParticleSystem* made = recipe.create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTotalParticles(), 12);
    EXPECT_EQ(m_director.countLogLines(kMissingLine), 2u);
}

TEST_F(ParticleRecipeTest, ReadOnceTheFileMayGo) {
    writeEffect();
    ParticleRecipe recipe(kEffect);
    ASSERT_NE(recipe.create(), nullptr);
    std::filesystem::remove(m_env.root() / kEffect);
    // Without this a cached entry could hide that the file is gone, and the next create() would
    // not prove that the recipe keeps what it read.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_NE(recipe.create(), nullptr);
    EXPECT_EQ(m_director.countLogLines(kMissingLine), 0u);
}

}  // namespace
