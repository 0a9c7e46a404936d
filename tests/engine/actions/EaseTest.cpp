/*
 * Checks how easing wrappers reshape the progress they pass to an inner action. The value tests
 * wrap a probe, drive the wrapper by hand and read back what the probe received, so the curve is
 * tested apart from any node property. The other tests run eased moves through the manager to
 * check the landing point and cloning, or pass a null inner action and expect null plus a log
 * line.
 */
#include <functional>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::ActionInterval;
using engine::Vec2;

struct EaseCase {
    const char* name;
    // Wraps the given inner action in the ease under test.
    std::function<ActionInterval*(ActionInterval*)> make;
    float input;
    float expected;
};
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name << " at " << c.input;
}

ActionInterval* sineIn(ActionInterval* a) {
    return engine::EaseSineIn::create(a);
}
ActionInterval* sineOut(ActionInterval* a) {
    return engine::EaseSineOut::create(a);
}
ActionInterval* exponentialOut(ActionInterval* a) {
    return engine::EaseExponentialOut::create(a);
}
ActionInterval* bounceOut(ActionInterval* a) {
    return engine::EaseBounceOut::create(a);
}

// The end rows matter because a bare formula can miss them: 1 - 2^(-10t) gives about 0.99902 at t
// = 1, yet exactly 1 is expected. Names become test name suffixes, so they must be unique and
// alphanumeric.
const EaseCase kEaseCases[] = {
    {"SineInStart", sineIn, 0.f, 0.f},
    {"SineInHalf", sineIn, 0.5f, 0.29289322f},  // 1 - cos(pi / 4)
    {"SineInEnd", sineIn, 1.f, 1.f},
    {"SineOutStart", sineOut, 0.f, 0.f},
    {"SineOutHalf", sineOut, 0.5f, 0.70710678f},  // sin(pi / 4)
    {"SineOutEnd", sineOut, 1.f, 1.f},
    {"ExponentialOutStart", exponentialOut, 0.f, 0.f},
    {"ExponentialOutHalf", exponentialOut, 0.5f, 0.96875f},  // 1 - 2^-5
    {"ExponentialOutEnd", exponentialOut, 1.f, 1.f},
    {"BounceOutStart", bounceOut, 0.f, 0.f},
    {"BounceOutFirstTouch", bounceOut, 1.f / 2.75f, 1.f},
    {"BounceOutHalf", bounceOut, 0.5f, 0.765625f},  // on the way back down from the first bounce
    {"BounceOutEnd", bounceOut, 1.f, 1.f},
};

class EaseValueTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseValueTest, ReshapesProgress) {
    const EaseCase& c = GetParam();
    std::vector<float> updates;
    ActionInterval* ease = c.make(ProbeAction::create(2.f, &updates));
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(ease->getDuration(), 2.f);
    ease->startWithTarget(m_node);
    ease->update(c.input);
    // Exactly one entry means that starting the ease sent no progress of its own to the inner
    // action, and that one update is forwarded once.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0], c.expected, 1e-5f);
    // The ends are exact, so eased moves land on their targets.
    if (c.input == 0.f || c.input == 1.f) {
        EXPECT_EQ(updates[0], c.expected);
    }
    ease->stop();
}

INSTANTIATE_TEST_SUITE_P(Actions, EaseValueTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EaseTest = ActionTest;

TEST_F(EaseTest, EasedMoveEndsOnItsTargetAndFinishes) {
    run(engine::EaseBounceOut::create(engine::MoveTo::create(0.5f, Vec2(40, 30))));
    frames(30);
    EXPECT_EQ(m_node->getPosition(), Vec2(40, 30));
    EXPECT_EQ(running(), 0u);
}

// Both nodes must travel the full 10 units at the same time, which needs a separate inner move for
// each ease, since each move has its own target.
TEST_F(EaseTest, CloneCopiesTheInnerAction) {
    auto* ease = engine::EaseSineOut::create(engine::MoveBy::create(0.5f, Vec2(10, 0)));
    engine::Node* other = makeNode();
    run(ease);
    run(ease->clone(), other);
    frames(30);
    EXPECT_EQ(m_node->getPositionX(), 10.f);
    EXPECT_EQ(other->getPositionX(), 10.f);
}

TEST_F(EaseTest, NullInnerIsLoggedAndGivesNull) {
    EXPECT_EQ(engine::EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(engine::EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(engine::EaseExponentialOut::create(nullptr), nullptr);
    EXPECT_EQ(engine::EaseBounceOut::create(nullptr), nullptr);
    // The fixture and its log are new for each test, so four lines mean one per failed create and
    // nothing else.
    EXPECT_EQ(m_log.size(), 4u);
}

}  // namespace
}  // namespace vftest
