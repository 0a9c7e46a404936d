// The GL context lost in the middle of each scene and made again: the renderer re-creates its
// objects, the game redraws what it keeps, and the frame looks as it would have without the loss.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "E2eProgram.h"
#include "engine/io/Image.h"

namespace {

// One scene to start in and the second of the run at which its context is lost.
struct LossCase {
    const char* scene;
    double lossAt;
    // Whether what was drawn into render textures before the loss may be gone (the track's line).
    bool mayLoseDrawing;
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.scene;
}

// Average difference per colour channel over the whole picture, with alpha left out. The loops
// follow a's size, so b must be at least as large. In a 320x240 picture, one pixel off by 30 in
// one channel adds only 30 / 230400, about 0.00013.
double meanDifference(const engine::Image& a, const engine::Image& b) {
    double total = 0.0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const engine::Color4B p = a.getPixel(x, y);
            const engine::Color4B q = b.getPixel(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return total / (3.0 * a.getWidth() * a.getHeight());
}

class ContextLoss : public testing::TestWithParam<LossCase> {};

TEST_P(ContextLoss, TheSceneLooksTheSameAfterwards) {
    const LossCase& c = GetParam();
    // The picture is taken one second after the loss and the run ends 0.05 s later: a loss at 3.0
    // means a shot at 4.0 and an end at 4.05.
    const std::string shotAt = std::to_string(c.lossAt + 1.0);
    const std::string common = "--headless --autoplay --seed 1 --size 320x240 --scene " +
                               std::string(c.scene) + " --seconds " + std::to_string(c.lossAt + 1.05) +
                               " --screenshot " + shotAt;
    // Separate folders, since both runs write a file called shot.png.
    vftest::TempFolder plainFolder, lostFolder;
    const vftest::E2eOutcome plain = vftest::runVelvetfinch(plainFolder, common + ":shot.png");
    // Same seed, scene and times as the plain run, so the loss is the only difference in what was
    // asked for.
    const vftest::E2eOutcome lost =
        vftest::runVelvetfinch(lostFolder, common + ":shot.png --lose-context " + std::to_string(c.lossAt));
    ASSERT_EQ(plain.fault(), "");
    ASSERT_EQ(lost.fault(), "");
    // Proves the loss really took place; without it two equal pictures would show nothing.
    EXPECT_EQ(lost.count("HeadlessHost: the GL context is lost"), 1u);
    EXPECT_EQ(lost.count("cannot re-create"), 0u) << lost.err;

    engine::Image before, after;
    ASSERT_TRUE(before.initWithImageFile(plainFolder / "shot.png"));
    ASSERT_TRUE(after.initWithImageFile(lostFolder / "shot.png"));
    ASSERT_EQ(before.getWidth(), after.getWidth());
    // The track may lack the line drawn before the loss, so it gets a wider margin than the other
    // scenes.
    EXPECT_LT(meanDifference(before, after), c.mayLoseDrawing ? 8.0 : 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ContextLoss,
    testing::Values(LossCase{"HomeScene", 1.0, false}, LossCase{"SleepLayer", 3.0, false},
                    LossCase{"TrackLayer", 8.5, true}, LossCase{"ShootLayer", 5.0, false},
                    LossCase{"ClimbLayer", 12.0, false}, LossCase{"RaceLayer", 5.0, false},
                    LossCase{"DressUpLayer", 4.0, false}),
    [](const auto& info) { return std::string(info.param.scene); });

// The quit dialog's buttons get copies on a later atlas page; the loss must bring both back.
TEST(ContextLoss, AfterTheQuitDialogEveryPictureComesBack) {
    // Back is pressed at 5 s, the second run loses its context at 7 s, and both take the picture
    // at 8 s, just before the end.
    const std::string common =
        "--headless --seed 1 --size 320x240 --seconds 8.05 --script back.txt --screenshot 8:shot.png";
    vftest::TempFolder plainFolder, lostFolder;
    // The program runs with the folder as its working directory, which is why the bare name
    // back.txt in the arguments finds this file.
    for (const vftest::TempFolder* folder : {&plainFolder, &lostFolder})
        std::ofstream(*folder / "back.txt") << "5 back\n";
    const vftest::E2eOutcome plain = vftest::runVelvetfinch(plainFolder, common);
    const vftest::E2eOutcome lost = vftest::runVelvetfinch(lostFolder, common + " --lose-context 7");
    ASSERT_EQ(plain.fault(), "");
    ASSERT_EQ(lost.fault(), "");
    ASSERT_EQ(lost.count("HeadlessHost: the GL context is lost"), 1u);
    // Compared with the plain run and not with zero, so only messages added by the loss count.
    EXPECT_EQ(lost.count("failed"), plain.count("failed")) << lost.err;
    EXPECT_EQ(lost.count("atlas pictures"), 0u) << lost.err;

    engine::Image before, after;
    ASSERT_TRUE(before.initWithImageFile(plainFolder / "shot.png"));
    ASSERT_TRUE(after.initWithImageFile(lostFolder / "shot.png"));
    ASSERT_EQ(before.getWidth(), after.getWidth());
    EXPECT_LT(meanDifference(before, after), 0.5);
}

// The context goes at 3 s, and the run then has until 30 s to take its photo.
TEST(ContextLoss, ThePhotoTakenAfterALossIsAPicture) {
    vftest::TempFolder folder;
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder,
        "--headless --autoplay --seed 1 --size 320x240 --scene DressUpLayer --seconds 30 --lose-context 3");
    ASSERT_EQ(run.fault(), "");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string line = "photo ";
    const size_t at = run.out.find(line);
    ASSERT_NE(at, std::string::npos) << run.out;
    // Takes the path between "photo " and the next " (" of the output.
    const std::string photo = run.out.substr(at + line.size(), run.out.find(" (", at) - at - line.size());
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(photo)) << photo;
    long sum = 0;
    // Every seventh pixel of the middle row is enough to tell a picture from a black one: the sum
    // stays 0 only if all sampled pixels are black.
    for (int x = 0; x < image.getWidth(); x += 7) {
        const engine::Color4B p = image.getPixel(x, image.getHeight() / 2);
        sum += p.r + p.g + p.b;
    }
    EXPECT_GT(sum, 0) << "the photo is black";
}

}  // namespace
