#include <gtest/gtest.h>

#include <string>

#include "E2eProgram.h"
#include "engine/io/Image.h"

namespace {

// The opening of the game as a scripted player sees it: splash, home, a tap on Play, the sleep
// scene. Each stage is checked in its dump and drawn in its screenshot, at half of the 1024x768 the
// script's touches are given in (they are design units, the same at any size of that shape).
TEST(OpeningScript, SplashHomePlaySleep) {
    vftest::TempFolder folder;
    // Home is on the stage from about 3.75 s; Play has grown by 4.0 s.
    folder.write("play.txt", "# press Play once the home scene has settled\n6.0 tap 512 384\n");
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder,
        "--headless --size 512x384 --seconds 8.55 --seed 5 --script play.txt --dump 1:splash.json --dump "
        "5:home.json "
        "--dump 8.5:sleep.json --screenshot 1:splash.png --screenshot 5:home.png --screenshot 8.5:sleep.png");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.fault(), "");

    struct Stage {
        const char* dump;
        const char* shot;
        const char* scene;
        const char* notThere;
    };
    const Stage stages[] = {
        {"splash.json", "splash.png", "\"class\": \"LoadingScene\"", "\"class\": \"HomeScene\""},
        {"home.json", "home.png", "\"class\": \"HomeScene\"", "\"class\": \"LoadingScene\""},
        {"sleep.json", "sleep.png", "\"class\": \"SleepLayer\"", "\"class\": \"HomeScene\""}};
    engine::Color4B previous;
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.dump);
        const std::string dump = vftest::readText(folder / stage.dump);
        EXPECT_NE(dump.find(stage.scene), std::string::npos);
        EXPECT_EQ(dump.find(stage.notThere), std::string::npos);
        engine::Image shot;
        ASSERT_TRUE(shot.initWithImageFile(folder / stage.shot));
        EXPECT_EQ(shot.getWidth(), 512);
        EXPECT_EQ(shot.getHeight(), 384);
        const engine::Color4B corner = shot.getPixel(10, 10);
        EXPECT_GT(corner.r + corner.g + corner.b, 60) << "nothing is drawn";
        EXPECT_NE(corner, previous) << "the picture did not change with the scene";
        previous = corner;
    }
    // Play asked for the sleep scene, which starts its timeline with the alarm still to come.
    EXPECT_NE(vftest::readText(folder / "home.json").find("Content/play/play.png"), std::string::npos);
}

}  // namespace
