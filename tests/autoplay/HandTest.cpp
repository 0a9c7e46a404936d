/*
 * Plays a Hand frame by frame on a RobotStage and checks the touches a RecordingInput noted, above
 * all the frames they went down in. The callback runs before each stage frame: depending on the
 * test it lets the hand see the scene and presses a button when the hand is idle, and it ends with
 * playFrame, which sends the input what is due. Tables vary the pace, the button's place and the
 * screen's unsafe edges. The child rows rest on that pace's limits: 36 frames to react, 30 between
 * presses, 24 for a stroke.
 */
#include "autoplay/Hand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RobotStage.h"
#include "engine/nodes/Node.h"

namespace {

using vftest::RecordingInput;
using vftest::RobotStage;

// The rect's origin becomes the node's position, so the rect is what the node covers as long as
// its anchor is the lower-left corner.
engine::Node* addButton(engine::Node* parent, const engine::Rect& rect) {
    engine::Node* button = engine::Node::create();
    button->setContentSize(rect.size);
    button->setPosition(rect.origin);
    parent->addChild(button);
    return button;
}

// A button that comes into sight at frame 10 in some way; the hand presses it whenever it is idle.
struct ReactionCase {
    const char* name;
    // Before frame 0: the button as it waits; at frame 10: what brings it into sight.
    std::function<void(engine::Node*)> before;
    std::function<void(engine::Node*)> atTen;
    bool child;
    // The frame of the first touch down. A button first seen at frame 10 gives 10 + 36 = 46 for a
    // child; one seen since frame 0 gives 36, though the press is asked for from frame 10 on. The
    // fast pace adds nothing: 10.
    int64_t firstDown;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the case's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << c.name;
}

class HandReaction : public testing::TestWithParam<ReactionCase> {};

TEST_P(HandReaction, PressesOnlyOnceTheTargetHasBeenSeenLongEnough) {
    const ReactionCase& c = GetParam();
    RobotStage stage;
    RecordingInput input;
    Hand hand(c.child ? Pace::child() : Pace::fast());
    engine::Node* button = addButton(stage.layer(), engine::Rect(400.f, 300.f, 100.f, 50.f));
    c.before(button);
    // The order within a frame matters: the button changes first, so the hand sees the change in
    // frame 10 itself and the wait counts from there. The hand looks in every frame, also before
    // 10, which is what lets the rows with an early sighting get their head start.
    stage.play(120, input, [&](int64_t frame) {
        if (frame == 10) c.atTen(button);
        hand.see(stage.scene());
        // A player that presses what it sees.
        if (hand.isIdle() && frame >= 10) hand.press(button, "the button");
        hand.playFrame(input);
    });
    const std::vector<int64_t> downs = input.downs();
    // Stops the test here when nothing was pressed, since front() on an empty vector is undefined.
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs.front(), c.firstDown);
    // 400 + 100 / 2 and 300 + 50 / 2.
    EXPECT_EQ(input.touches.front().at, engine::Vec2(450.f, 325.f)) << "the button's centre";
}

// Shared by the rows as the change before frame 0 and at frame 10; kNothing in both places leaves
// the button in sight throughout.
const auto kHide = [](engine::Node* n) { n->setVisible(false); };
const auto kShow = [](engine::Node* n) { n->setVisible(true); };
const auto kNothing = [](engine::Node*) {};

INSTANTIATE_TEST_SUITE_P(
    Table, HandReaction,
    testing::Values(
        ReactionCase{"FastPressesAtOnce", kHide, kShow, false, 10},
        ReactionCase{"ChildWaitsAfterItShows", kHide, kShow, true, 46},
        // In sight all along: the child has seen it from the first frame.
        ReactionCase{"ChildSawItLongAgo", kNothing, kNothing, true, 36},
        ReactionCase{"ChildWaitsAfterItFadesIn", [](engine::Node* n) { n->setOpacity(0); },
                     [](engine::Node* n) { n->setOpacity(255); }, true, 46},
        // Off the screen it is not seen; half on it, it is (though not pressed before it is all there).
        ReactionCase{"ChildCountsFromWhenItComesOnScreen",
                     [](engine::Node* n) { n->setPosition(engine::Vec2(-200.f, 300.f)); },
                     [](engine::Node* n) { n->setPosition(engine::Vec2(400.f, 300.f)); }, true, 46},
        ReactionCase{"ChildSawItHalfOnScreen",
                     [](engine::Node* n) { n->setPosition(engine::Vec2(-50.f, 300.f)); },
                     [](engine::Node* n) { n->setPosition(engine::Vec2(400.f, 300.f)); }, true, 36}),
    [](const auto& info) { return std::string(info.param.name); });

// Presses as often as the pace allows: a child's at most twice a second.
struct GapCase {
    const char* name;
    bool child;
    int64_t shortestGap;
    // How many presses fit in the 300 frames played. Fast goes down at 0, 3, ..., 297, which is
    // 100; a child's tenth press would fall on frame 306, after the end.
    size_t presses;
};
void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

class HandPressGap : public testing::TestWithParam<GapCase> {};

TEST_P(HandPressGap, KeepsPressesApart) {
    const GapCase& c = GetParam();
    RobotStage stage;
    RecordingInput input;
    Hand hand(c.child ? Pace::child() : Pace::fast());
    engine::Node* button = addButton(stage.layer(), engine::Rect(100.f, 100.f, 80.f, 80.f));
    stage.play(300, input, [&](int64_t) {
        hand.see(stage.scene());
        if (hand.isIdle()) hand.press(button, "the button", 2);
        hand.playFrame(input);
    });
    const std::vector<int64_t> downs = input.downs();
    ASSERT_EQ(downs.size(), c.presses);
    // Larger than any gap 300 frames can hold, so the first real gap replaces it.
    int64_t shortest = 1000;
    for (size_t i = 1; i < downs.size(); ++i)
        shortest = std::min(shortest, downs[i] - downs[i - 1]);
    EXPECT_EQ(shortest, c.shortestGap);
}

INSTANTIATE_TEST_SUITE_P(Table, HandPressGap,
                         testing::Values(
                             // Down, a frame held, up, and down again.
                             GapCase{"Fast", false, 3, 100},
                             // From 0.6 s on, every half second: 36, 66, ..., 276.
                             GapCase{"Child", true, 30, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps at a bare point go through the same gap as presses but have no reaction time: the first
// goes down in frame 0, not 36, and the others follow 30 frames apart. Six touches are three downs
// and three ups.
TEST(HandPressGap, HoldsBackTapsQueuedAtOnce) {
    RobotStage stage;
    RecordingInput input;
    Hand hand(Pace::child());
    for (int i = 0; i < 3; ++i)
        hand.tap(engine::Vec2(10.f, 10.f));
    stage.play(200, input, [&](int64_t) { hand.playFrame(input); });
    EXPECT_EQ(input.downs(), (std::vector<int64_t>{0, 30, 60}));
    EXPECT_EQ(input.touches.size(), 6u) << "each tap still lifts";
}

// How long a stroke lasts from down to up, in frames.
struct StrokeCase {
    const char* name;
    bool child;
    std::vector<engine::Vec2> points;
    int framesPerLeg;
    // Counted from the Began touch to the Ended one, which comes a frame after the last leg's
    // time: 6 + 1 = 7 when fast. A child's 6 frames, or two legs of 2, are brought up to 24,
    // giving 25; 40 is long enough already and gives 41.
    int64_t lasts;
};
void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

class HandStroke : public testing::TestWithParam<StrokeCase> {};

TEST_P(HandStroke, LastsAtLeastThePacesStroke) {
    const StrokeCase& c = GetParam();
    RobotStage stage;
    RecordingInput input;
    Hand hand(c.child ? Pace::child() : Pace::fast());
    ASSERT_TRUE(hand.stroke(c.points, c.framesPerLeg, nullptr));
    stage.play(100, input, [&](int64_t) { hand.playFrame(input); });
    ASSERT_GE(input.touches.size(), 2u);
    EXPECT_EQ(input.touches.front().phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.touches.back().phase, engine::TouchPhase::Ended);
    EXPECT_EQ(input.touches.back().frame - input.touches.front().frame, c.lasts);
    // A stretched stroke takes longer but still has to lift at the last point given.
    EXPECT_EQ(input.touches.back().at, c.points.back());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandStroke,
    testing::Values(
        StrokeCase{"FastKeepsItsSpeed", false, {{100.f, 100.f}, {400.f, 100.f}}, 6, 7},
        StrokeCase{"ChildStretchesAQuickStroke", true, {{100.f, 100.f}, {400.f, 100.f}}, 6, 25},
        StrokeCase{"ChildStretchesEveryLeg", true, {{100.f, 100.f}, {200.f, 100.f}, {300.f, 100.f}}, 2, 25},
        StrokeCase{"ChildKeepsASlowStroke", true, {{100.f, 100.f}, {400.f, 100.f}}, 40, 41}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a control may lie to be pressed: wholly inside the screen and its safe area. The frame is
// 2048 x 1536 pixels, two per design unit.
struct ReachCase {
    const char* name;
    engine::Rect rect;
    // In frame pixels, whereas the rect is in design units: 40 pixels at the bottom cover 20
    // units, so a control starting at y 10 is partly under them.
    engine::EdgeInsets insets;
    bool pressed;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class HandReach : public testing::TestWithParam<ReachCase> {};

TEST_P(HandReach, PressesOnlyWhatAFingerCanReach) {
    const ReachCase& c = GetParam();
    RobotStage stage(2048.f, 1536.f);
    stage.setInsets(c.insets.left, c.insets.top, c.insets.right, c.insets.bottom);
    RecordingInput input;
    Hand hand;
    engine::Node* button = addButton(stage.layer(), c.rect);
    bool pressed = false;
    stage.play(60, input, [&](int64_t) {
        // Asks again in each idle frame until a press is accepted, then never again, so a control
        // out of reach is refused over and over and its missing frames add up.
        if (hand.isIdle() && !pressed) pressed = hand.press(button, "the far button");
        hand.playFrame(input);
    });
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(input.touches.empty(), !c.pressed) << "nothing is sent for what is out of reach";
    if (c.pressed) {
        EXPECT_EQ(hand.missedControl(), "");
    } else {
        // The message names the control by the label given to press and by its type and tag; -1 is
        // the tag of a node that was given none.
        EXPECT_NE(hand.missedControl().find("the far button (Node tag -1) at x "), std::string::npos)
            << hand.missedControl();
        EXPECT_NE(hand.missedControl().find("outside the reachable x "), std::string::npos);
        EXPECT_GE(hand.framesMissing(), 50);
    }
}

// The limits themselves are within reach: a control of the full 1024 x 768 is pressed, and one
// starting at x 50 beside a 50-unit cutout is too. One that ends at 1000 + 100 = 1100 or 740 + 50
// = 790 is not.
INSTANTIATE_TEST_SUITE_P(
    Table, HandReach,
    testing::Values(
        ReachCase{"Inside", {400.f, 300.f, 100.f, 50.f}, {}, true},
        ReachCase{"AlongTheEdges", {0.f, 0.f, 1024.f, 768.f}, {}, true},
        ReachCase{"PastTheRightEdge", {1000.f, 300.f, 100.f, 50.f}, {}, false},
        ReachCase{"WhollyOffScreen", {1253.f, 300.f, 104.f, 50.f}, {}, false},
        ReachCase{"PastTheTop", {400.f, 740.f, 100.f, 50.f}, {}, false},
        // 100 pixels of cutout on the left are 50 design units.
        ReachCase{"UnderTheLeftCutout", {30.f, 300.f, 100.f, 50.f}, {100.f, 0.f, 0.f, 0.f}, false},
        ReachCase{"BesideTheLeftCutout", {50.f, 300.f, 100.f, 50.f}, {100.f, 0.f, 0.f, 0.f}, true},
        ReachCase{"UnderTheBottomBar", {400.f, 10.f, 100.f, 50.f}, {0.f, 0.f, 0.f, 40.f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
