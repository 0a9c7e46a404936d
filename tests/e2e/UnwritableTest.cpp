// Folders the game cannot write to (made impossible by a regular file in the way, which stops
// even root): the settings and the photo fail with a log line and the failure dialog; the rest
// of the game goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "E2eProgram.h"

namespace {

TEST(Unwritable, DataFolderFailsTheSettingsButThePhotoStillReachesThePictures) {
    vftest::TempFolder folder;
    folder.write("data", "a file where the data folder would go");
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --no-render --autoplay --seed 1 --scene DressUpLayer --seconds 30");
    ASSERT_EQ(run.fault(), "");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("cannot create the data folder"), std::string::npos);
    EXPECT_NE(run.err.find("KeyValueStore: cannot write"), std::string::npos);
    EXPECT_NE(run.out.find("autoplay: reached DressUpLayer finish page, photo "), std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("autoplay: dialog \"Your image was saved"), std::string::npos);
}

TEST(Unwritable, PicturesFolderShowsTheFailureDialogAndPlayGoesOn) {
    vftest::TempFolder folder;
    folder.write("home/Pictures", "a file where the pictures folder would go");
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --no-render --autoplay --seed 1 --scene DressUpLayer --seconds 30");
    ASSERT_EQ(run.fault(), "");
    // No photo, so the autoplayer never calls the chain done.
    EXPECT_EQ(run.status, 4) << run.out << run.err;
    // The log names the step that failed: the gallery folder, not the file inside it.
    EXPECT_NE(run.err.find("AlumnAdapter::saveToAlumn: cannot make the folder '" + folder.path() +
                           "/home/Pictures/Velvet Finch': Not a directory"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("autoplay: dialog \"Your image was unable to be saved."), std::string::npos);
    EXPECT_EQ(run.count("autoplay: dialog"), 1u) << "the dialog was not answered";
    EXPECT_EQ(run.err.find("watchdog: stuck"), std::string::npos);
    // The settings folder was fine throughout.
    EXPECT_TRUE(std::filesystem::exists(folder / "data/velvetfinch/settings.xml"));
}

}  // namespace
