// Files in the pack that must not be read whole, or at all: a sound effect, the font and a particle
// file far beyond their caps (sparse, so the disk holds a few bytes), and a particle file whose
// texture name leads out of the pack. Each is refused with a log line naming it, and play goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>

#include "E2eProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kHuge = uintmax_t{200} << 20;

struct OversizedCase {
    const char* name;
    const char* file;
    // "huge": made sparse to 200 MB; "outside": its texture renamed to climb out of the pack.
    const char* change;
    const char* logged;
};
void PrintTo(const OversizedCase& c, std::ostream* os) {
    *os << c.name;
}

class OversizedFile : public testing::TestWithParam<OversizedCase> {};

TEST_P(OversizedFile, IsRefusedByNameAndTheRaceGoesOn) {
    const OversizedCase& c = GetParam();
    vftest::TempFolder folder;
    fs::copy(VF_RESOURCE_DIR, folder / "pack", fs::copy_options::recursive);
    const fs::path file = folder / ("pack/" + std::string(c.file));
    if (std::string(c.change) == "huge") {
        fs::resize_file(file, kHuge);
    } else {
        const std::string text = vftest::readText(file);
        const std::regex texture("<key>textureFileName</key>\\s*<string>[^<]*</string>");
        folder.write(
            "pack/" + std::string(c.file),
            std::regex_replace(text, texture,
                               "<key>textureFileName</key><string>../../../../../../etc/passwd</string>"));
    }

    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --no-render --autoplay --seed 1 --resources pack --scene RaceLayer --seconds 55");
    ASSERT_EQ(run.fault(), "");
    EXPECT_GE(run.count(c.logged), 1u) << run.err.substr(0, 4000);
    EXPECT_EQ(run.count("watchdog: DressUpLayer at"), 1u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, OversizedFile,
    testing::Values(OversizedCase{"FoodSound", "Sounds/16_food.mp3", "huge",
                                  "refusing sound effect 'Sounds/16_food.mp3'"},
                    OversizedCase{"Font", "fonts/SWZ721KR.ttf", "huge", "SWZ721KR.ttf': too large"},
                    OversizedCase{"DustParticles", "Particle/dust.plist", "huge", "dust.plist': too large"},
                    OversizedCase{"DustTextureOutside", "Particle/dust.plist", "outside",
                                  "texture '../../../../../../etc/passwd' lies outside the pack"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
