/*
 * Runs a RunDriver in autoplay on a RobotStage and checks what it does about a next button it can
 * or cannot reach. Each frame, until shouldStop says otherwise, the callback calls beforeFrame,
 * where touches may go to the input, and then afterFrame. When the run is over, finish writes the
 * closing text and returns the exit status, which are compared with the touches and the log. A
 * second test changes the scene midway to see from where the missed time is counted.
 */
#include "autoplay/RunDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RobotStage.h"
#include "Shell/ButtonsLayer.h"
#include "engine/nodes/MenuItem.h"

namespace {

using vftest::RecordingInput;
using vftest::RobotStage;

// Collects what finish writes by way of a temporary file, which fclose also deletes. The status
// finish returns goes out through the reference.
std::string finishText(const RunDriver& driver, int& status) {
    std::FILE* out = std::tmpfile();
    status = driver.finish(out);
    // Without going back to the start the reads would begin where the writing ended and find
    // nothing.
    std::rewind(out);
    std::string text;
    // An int, so that EOF stays distinct from every byte value.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

// A scene whose next button (the one every scene's bar shows when it is won) lies somewhere on a
// 2048 x 1536 frame, two pixels per design unit, with unsafe edges maybe.
struct NextButtonCase {
    const char* name;
    engine::Rect rect;
    engine::EdgeInsets insets;
    // What the run's last line and the log say after the autoplayer's name; "" when the button is pressed.
    const char* failure;
};
void PrintTo(const NextButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class RunDriverNextButton : public testing::TestWithParam<NextButtonCase> {};

// The tag marks the node as the next button. A zero anchor makes the position its lower-left
// corner, so a rect at x 900 and 104 wide covers 900 to 1004, the numbers the messages quote.
void addNextButton(engine::Node* layer, const engine::Rect& rect) {
    engine::MenuItem* next = engine::MenuItem::create();
    next->setTag(ButtonsLayer::kTagNext);
    next->setAnchorPoint(engine::Vec2());
    next->setContentSize(rect.size);
    next->setPosition(rect.origin);
    layer->addChild(next);
}

RunDriver::Settings autoplaySettings() {
    RunDriver::Settings settings;
    settings.autoplay = true;
    settings.photoFolder = "no-photos-here";
    return settings;
}

TEST_P(RunDriverNextButton, FailsOnAControlOutOfReach) {
    const NextButtonCase& c = GetParam();
    RobotStage stage(2048.f, 1536.f);
    stage.setInsets(c.insets.left, c.insets.top, c.insets.right, c.insets.bottom);
    addNextButton(stage.layer(), c.rect);

    RunDriver driver(autoplaySettings());
    RecordingInput input;
    int frames = 0;
    // Twenty seconds at 60 frames each. Once the driver wants to stop, the stage still runs the
    // rest but the driver gets no more turns, so frames holds how long it went on.
    stage.play(20 * 60, input, [&](int64_t) {
        if (driver.shouldStop()) return;
        driver.beforeFrame(input);
        driver.afterFrame();
        ++frames;
    });
    int status = -1;
    const std::string last = finishText(driver, status);
    if (std::string(c.failure).empty()) {
        EXPECT_FALSE(driver.shouldStop());
        ASSERT_FALSE(input.downs().empty());
        // The middle of the control: 900 + 52 = 952 and 20 + 52 = 72.
        EXPECT_EQ(input.touches.front().at, engine::Vec2(c.rect.getMidX(), c.rect.getMidY()));
        return;
    }
    EXPECT_TRUE(input.touches.empty()) << "nothing pressed";
    EXPECT_TRUE(driver.shouldStop());
    EXPECT_LT(frames, 10 * 60) << "it gives up on its own, long before the watchdog";
    EXPECT_EQ(status, RunDriver::kStuckStatus);
    // The same text is looked for twice, after "autoplay: stuck: " in the closing text and after
    // "autoplay: " in the log. It is matched as a part, so a row may give just the beginning, as
    // HalfCut does.
    EXPECT_NE(last.find(std::string("autoplay: stuck: ") + c.failure), std::string::npos) << last;
    EXPECT_TRUE(stage.director().hasLogLine(std::string("autoplay: ") + c.failure));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunDriverNextButton,
    testing::Values(
        NextButtonCase{"OnScreen", {900.f, 20.f, 104.f, 104.f}, {}, ""},
        // Where the climbing scene's next button stood on a square screen.
        NextButtonCase{"PastTheRightEdge",
                       {1253.f, 20.f, 104.f, 104.f},
                       {},
                       "Layer: cannot press the next button (MenuItem tag 8) at x 1253 to 1357, y 20 "
                       "to 124, outside the reachable x 0 to 1024, y 0 to 768"},
        NextButtonCase{"HalfCut",
                       {970.f, 20.f, 104.f, 104.f},
                       {},
                       "Layer: cannot press the next button (MenuItem tag 8) at x 970 to 1074"},
        // 120 pixels of rounded corner on the right are 60 units.
        NextButtonCase{
            "UnderTheRightInset",
            {900.f, 20.f, 104.f, 104.f},
            {0.f, 0.f, 120.f, 0.f},
            "Layer: cannot press the next button (MenuItem tag 8) at x 900 to 1004, y 20 to 124, outside "
            "the reachable x 0 to 964, y 0 to 768"}),
    [](const auto& info) { return std::string(info.param.name); });

// Five seconds out of reach are counted in one scene: a new scene starts the count again.
TEST(RunDriverMisses, CountFromTheSceneThatHasThem) {
    const engine::Rect offScreen(1253.f, 20.f, 104.f, 104.f);
    // Four seconds, short of the five that end a run, so the driver is still going when the scene
    // changes.
    const int64_t switchAt = 4 * 60;
    RobotStage stage(2048.f, 1536.f);
    addNextButton(stage.layer(), offScreen);
    RunDriver driver(autoplaySettings());
    RecordingInput input;
    int64_t stoppedAt = -1;
    stage.play(20 * 60, input, [&](int64_t frame) {
        if (frame == switchAt) {
            // The new scene is built like the first, with its button in the same unreachable
            // place, so nothing but the scene itself differs.
            engine::Scene* scene = engine::Scene::create();
            engine::Layer* layer = engine::Layer::create();
            scene->addChild(layer);
            addNextButton(layer, offScreen);
            stage.director().director()->replaceScene(scene);
        }
        // Keeps the first frame in which the driver asked to stop; later frames would otherwise
        // overwrite it.
        if (stoppedAt >= 0) return;
        if (driver.shouldStop()) {
            stoppedAt = frame;
            return;
        }
        driver.beforeFrame(input);
        driver.afterFrame();
    });
    ASSERT_GE(stoppedAt, 0) << "the new scene's button stays out of reach too";
    // 240 + 300 = 540 at the earliest. A count carried over from the first scene would have ended
    // the run around frame 300.
    EXPECT_GE(stoppedAt, switchAt + 5 * 60);
}

}  // namespace
