/*
 * Checks actions that take effect in a single step: visibility, placement, callbacks and removal
 * from the parent. Each test queues its actions on a node, runs one or more frames through the
 * manager, then inspects the node or the captured variables. Queued actions take effect when the
 * manager updates, so the checks come after the frames.
 */
#include <functional>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::Action;
using engine::Node;
using engine::Vec2;

struct InstantCase {
    const char* name;
    // Puts the node in a state that differs from the expected result. It is empty where a new
    // node, visible by default, already does.
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<void(const Node*)> expect;
};
void PrintTo(const InstantCase& c, std::ostream* os) {
    *os << c.name;
}

const InstantCase kInstantCases[] = {
    {"Show", [](Node* n) { n->setVisible(false); }, [] { return engine::Show::create(); },
     [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
    {"Hide", [](Node*) {}, [] { return engine::Hide::create(); },
     [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
    {"ToggleFromShown", [](Node*) {}, [] { return engine::ToggleVisibility::create(); },
     [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
    {"ToggleFromHidden", [](Node* n) { n->setVisible(false); },
     [] { return engine::ToggleVisibility::create(); }, [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
    {"Place", [](Node* n) { n->setPosition(5, 5); }, [] { return engine::Place::create(Vec2(300, 200)); },
     [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300, 200)); }},
};

class InstantActionTest : public ActionTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantActionTest, AppliesOnTheFirstFrameAndIsDone) {
    const InstantCase& c = GetParam();
    c.prepare(m_node);
    run(c.make());
    // Adding the action only queues it; even an instant action stays registered until the manager
    // steps it.
    EXPECT_EQ(running(), 1u);
    frames(1);
    c.expect(m_node);
    EXPECT_EQ(running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, InstantActionTest, ::testing::ValuesIn(kInstantCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CallFuncTest = ActionTest;

TEST_F(CallFuncTest, CallsOnceAndCallFuncNGetsItsNode) {
    int calls = 0;
    Node* seen = nullptr;
    run(engine::CallFunc::create([&] { ++calls; }));
    run(engine::CallFuncN::create([&](Node* node) { seen = node; }));
    // Two frames more than needed, so a callback that fired again would raise the count above 1.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, m_node);
}

TEST_F(CallFuncTest, CloneCallsTheSameFunction) {
    int calls = 0;
    auto* call = engine::CallFunc::create([&] { ++calls; });
    // The clone and the original each call the function once and share the captured counter,
    // giving 2.
    run(call->clone());
    run(call);
    frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(CallFuncTest, EmptyFunctionDoesNothing) {
    run(engine::CallFunc::create(nullptr));
    run(engine::CallFuncN::create(nullptr));
    frames(1);
    // With no function to call, the actions must still finish, or they would stay in the manager.
    EXPECT_EQ(running(), 0u);
}

class RemoveSelfTest : public ActionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RemoveSelfTest, LeavesTheParentAndCleansUpOnlyWhenAsked) {
    const bool cleanup = GetParam();
    Node* child = makeNode();
    m_node->addChild(child);
    // An endless action gives the cleanup something to remove. It can't finish by itself, so it is
    // still there after the frame unless cleanup took it away.
    run(engine::RepeatForever::create(engine::RotateBy::create(1.f, 90.f)), child);
    run(engine::RemoveSelf::create(cleanup), child);
    frames(1);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(m_node->getChildrenCount(), 0u);
    // Without cleanup the removal action finishes and leaves the rotation, so one remains. The
    // child can still be read here because makeNode retained it, although its parent has let it
    // go.
    EXPECT_EQ(running(child), cleanup ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Actions, RemoveSelfTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithCleanup" : "WithoutCleanup"; });

}  // namespace
}  // namespace vftest
