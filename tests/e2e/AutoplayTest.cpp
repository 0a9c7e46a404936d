// The autoplayer plays the whole chain through the program's input, as a player would, and leaves
// a photo and the settings as the game leaves them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "E2eProgram.h"
#include "engine/io/Image.h"
#include "engine/io/KeyValueStore.h"

namespace {

// The parameter is the seed passed to the program.
class AutoplayChain : public testing::TestWithParam<int> {};

TEST_P(AutoplayChain, ReachesTheFinishPageWithAPhotoAndTheSettingsTheRaceLeft) {
    vftest::TempFolder folder;
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --autoplay --size 320x240 --seconds 400 --seed " + std::to_string(GetParam()));
    // Checked before the status, so that a sanitizer report or crash is what the failure shows.
    ASSERT_EQ(run.fault(), "");
    // Prints only the last 3000 characters of the error output. The size test keeps the unsigned
    // subtraction from wrapping on shorter output.
    ASSERT_EQ(run.status, 0) << run.out << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);

    const std::string photo = run.autoplayPhoto();
    ASSERT_NE(photo, "") << run.out;
    EXPECT_EQ(std::filesystem::path(photo).parent_path(),
              std::filesystem::path(folder / "home/Pictures/Velvet Finch"));
    EXPECT_EQ(std::filesystem::path(photo).extension(), ".jpg");
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(photo)) << photo;
    EXPECT_GT(image.getWidth(), 0);
    EXPECT_GT(image.getHeight(), 0);
    EXPECT_EQ(run.scenesNotPlayedOnce(), "");

    // Reads back the file the finished program wrote; its data folder was set to data/ inside the
    // test's folder.
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setFilePath(folder / "data/velvetfinch/settings.xml");
    EXPECT_TRUE(store->getBoolForKey("KIsNotFirstPlay", false));
    // Nobody touched the sound switch: the default (on) stands, unwritten.
    EXPECT_FALSE(store->hasKey("sound"));
    // The outcome depends on whether the dog died during the run, which the log tells. The
    // fallback values are chosen to fail: a missing DogLifeCount reads as -1 here and as 5 in the
    // other branch.
    if (run.count("PostNotify:onDogDeadNotify") == 0) {
        EXPECT_EQ(store->getIntegerForKey("DogLifeCount", -1), 5);
        EXPECT_EQ(store->getIntegerForKey("DogWaitTotalCount", -1), 0);
        EXPECT_EQ(store->getFloatForKey("DogWaitTime", -1.f), 0.f);
        EXPECT_FALSE(store->hasKey("isFirstPlay"));
    } else {
        EXPECT_LT(store->getIntegerForKey("DogLifeCount", 5), 5);
        EXPECT_TRUE(store->hasKey("isFirstPlay"));
    }
    // Points the store away from the settings file, as the folder is removed when the test ends.
    store->setFilePath("");
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayChain, testing::Values(1, 2, 3));

}  // namespace
