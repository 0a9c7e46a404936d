// A picture, sound, particle file or the font taken out of the pack in the middle of the chain:
// the scene that needs it logs the name and the game plays on to the next scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "E2eProgram.h"

namespace {

struct MissingCase {
    const char* name;
    const char* file;
    const char* scene;
    // The scene the autoplayer reaches from there, or "" for the finish page and its photo.
    const char* next;
    double seconds;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingFile : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingFile, IsLoggedByNameAndPlayGoesOn) {
    const MissingCase& c = GetParam();
    vftest::TempFolder folder;
    std::filesystem::copy(VF_RESOURCE_DIR, folder / "pack", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(folder / ("pack/" + std::string(c.file)))) << c.file;

    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --no-render --autoplay --seed 1 --resources pack --scene " +
                    std::string(c.scene) + " --seconds " + std::to_string(c.seconds));
    ASSERT_EQ(run.fault(), "");
    EXPECT_NE(run.err.find(std::string("'") + c.file + "'"), std::string::npos)
        << "the missing file is not named";
    if (std::string(c.next).empty()) {
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("autoplay: reached DressUpLayer finish page, photo "), std::string::npos)
            << run.out;
    } else {
        EXPECT_EQ(run.count(std::string("watchdog: ") + c.next + " at"), 1u) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingFile,
    testing::Values(
        MissingCase{"PlayButton", "Content/play/play.png", "HomeScene", "SleepLayer", 12},
        MissingCase{"TrackHint", "Content/footprints/hint_1.png", "TrackLayer", "ShootLayer", 25},
        MissingCase{"FindTree", "Content/FindDeer/find_tree.png", "ShootLayer", "ClimbLayer", 50},
        MissingCase{"RaceObstacle", "Content/run/obstacle_3.png", "RaceLayer", "DressUpLayer", 55},
        MissingCase{"ClimbFallSound", "Sounds/22_thieffallingdown.mp3", "ClimbLayer", "RaceLayer", 45},
        MissingCase{"RaceFoodSound", "Sounds/16_food.mp3", "RaceLayer", "DressUpLayer", 55},
        MissingCase{"RaceDust", "Particle/dust.plist", "RaceLayer", "DressUpLayer", 55},
        MissingCase{"Fireworks", "Particle/firework.plist", "DressUpLayer", "", 30},
        MissingCase{"RaceFont", "fonts/SWZ721KR.ttf", "RaceLayer", "DressUpLayer", 55},
        MissingCase{"DialogFont", "fonts/SWZ721KR.ttf", "DressUpLayer", "", 30},
        MissingCase{"PhotoButton", "Content/UI/photo.png", "DressUpLayer", "", 30}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
