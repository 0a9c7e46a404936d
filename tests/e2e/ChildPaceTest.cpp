// The autoplayer at a child's pace (reacting after 0.6 s, tapping at most twice a second, strokes of
// 0.4 s or more, pressing only what lies wholly on the screen) plays the whole chain to the finish
// page and its photo on every shape of screen, winning the climbing game and the race on the way.

#include <gtest/gtest.h>

#include <string>

#include "E2eProgram.h"
#include "engine/io/Image.h"

namespace {

struct Shape {
    const char* name;
    const char* size;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class ChildPace : public testing::TestWithParam<Shape> {};

TEST_P(ChildPace, PlaysTheChainToThePhoto) {
    vftest::TempFolder folder;
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder,
        std::string("--headless --no-render --autoplay --pace child --seed 1 --size ") + GetParam().size);
    ASSERT_EQ(run.fault(), "");
    ASSERT_EQ(run.status, 0) << run.out << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);

    const std::string photo = run.autoplayPhoto();
    ASSERT_NE(photo, "") << run.out;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(photo)) << photo;
    EXPECT_GT(image.getWidth(), 0);
    // Each game once: the climbing game and the race were won, not given up after a lost round.
    EXPECT_EQ(run.scenesNotPlayedOnce(), "");
}

// The screens children hold, from square to 21:9, and one held upright.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ChildPace,
    testing::Values(Shape{"Square", "1080x1080"}, Shape{"FiveByFour", "1280x1024"},
                    Shape{"FoldableInner", "2208x1768"}, Shape{"FourByThree", "1024x768"},
                    Shape{"SixteenByTen", "1280x800"}, Shape{"SixteenByNine", "1920x1080"},
                    Shape{"EighteenAndAHalfByNine", "2960x1440"},
                    Shape{"NineteenAndAHalfByNine", "2340x1080"}, Shape{"TwentyByNine", "2400x1080"},
                    Shape{"TwentyOneByNine", "2520x1080"}, Shape{"Upright", "1080x2400"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
