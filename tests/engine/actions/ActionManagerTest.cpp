#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

namespace vftest {
namespace {

using engine::Action;
using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

// A node that reports its destruction, to check that an action may release its own target.
class MortalNode : public Node {
public:
    static MortalNode* create(bool* destroyed) {
        auto* node = new MortalNode(destroyed);
        node->autorelease();
        return node;
    }
    ~MortalNode() override { *m_destroyed = true; }

private:
    explicit MortalNode(bool* destroyed) : m_destroyed(destroyed) {}
    bool* m_destroyed;
};

engine::ActionManager* actions() {
    return engine::Director::getInstance()->getActionManager();
}

using ActionManagerTest = ActionTest;

TEST_F(ActionManagerTest, StepsTargetsAndTheirActionsInOrderOfAddition) {
    std::string order;
    Node* second = makeNode();
    run(CallFunc::create([&] { order += 'a'; }));
    run(CallFunc::create([&] { order += 'c'; }), second);
    run(CallFunc::create([&] { order += 'b'; }));
    frames(1);
    EXPECT_EQ(order, "abc");
}

TEST_F(ActionManagerTest, TagsFindAndStopTheFirstMatchingAction) {
    Action* move = MoveBy::create(1.f, Vec2(60, 0));
    Action* blink = engine::Blink::create(1.f, 2);
    Action* other = MoveBy::create(1.f, Vec2(0, 60));
    move->setTag(7);
    blink->setTag(7);
    other->setTag(8);
    run(move);
    run(blink);
    run(other);
    EXPECT_EQ(manager()->getActionByTag(7, m_node), move);
    EXPECT_EQ(manager()->getActionByTag(9, m_node), nullptr);
    frames(6);
    manager()->removeActionByTag(7, m_node);
    EXPECT_EQ(manager()->getActionByTag(7, m_node), blink);
    manager()->removeActionByTag(7, m_node);
    EXPECT_EQ(manager()->getActionByTag(7, m_node), nullptr);
    EXPECT_TRUE(m_node->isVisible());  // the stopped blink gave back the visibility
    frames(6);
    EXPECT_NEAR(m_node->getPositionX(), 6.f, 1e-4f);
    EXPECT_NEAR(m_node->getPositionY(), 12.f, 1e-4f);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionManagerTest, InvalidTagIsLogged) {
    EXPECT_EQ(manager()->getActionByTag(Action::kInvalidTag, m_node), nullptr);
    EXPECT_TRUE(logged("invalid tag"));
}

TEST_F(ActionManagerTest, PausedTargetDoesNotAdvance) {
    manager()->addAction(MoveBy::create(1.f, Vec2(60, 0)), m_node, true);
    frames(30);
    EXPECT_EQ(m_node->getPositionX(), 0.f);
    EXPECT_TRUE(manager()->isTargetPaused(m_node));
    manager()->resumeTarget(m_node);
    frames(30);
    EXPECT_NEAR(m_node->getPositionX(), 30.f, 1e-3f);
    manager()->pauseTarget(m_node);
    frames(30);
    EXPECT_NEAR(m_node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionManagerTest, ActionsStartedWhilePausedWait) {
    manager()->pauseTarget(m_node);
    run(MoveBy::create(0.5f, Vec2(10, 0)));
    frames(30);
    EXPECT_EQ(m_node->getPositionX(), 0.f);
    manager()->resumeTarget(m_node);
    frames(30);
    EXPECT_EQ(m_node->getPositionX(), 10.f);
}

TEST_F(ActionManagerTest, BadArgumentsAreLoggedAndIgnored) {
    manager()->addAction(nullptr, m_node, false);
    manager()->addAction(DelayTime::create(1.f), nullptr, false);
    Action* delay = run(DelayTime::create(1.f));
    run(delay, makeNode());  // already running elsewhere
    EXPECT_EQ(m_log.size(), 3u);
    EXPECT_EQ(running(), 1u);
    manager()->removeAction(nullptr);
}

TEST_F(ActionManagerTest, FinishedActionCanRunAgain) {
    Action* move = MoveBy::create(0.25f, Vec2(10, 0));
    move->retain();
    run(move);
    frames(15);
    run(move);
    frames(15);
    EXPECT_EQ(m_node->getPositionX(), 20.f);
    move->release();
}

TEST_F(ActionManagerTest, RunningCountLeavesOutTheFinishingSequence) {
    size_t seenInside = 99;
    run(DelayTime::create(10.f));
    run(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { seenInside = running(); })}));
    frames(6);
    EXPECT_EQ(seenInside, 1u);
    EXPECT_EQ(running(), 1u);
}

// What a callback in the middle of a sequence does to the manager. `other` is a move on the same node
// that steps before the sequence; `elsewhere` a move on a node stepped after it (so stopping it in the
// callback leaves it one frame short of half way).
struct MutationCase {
    const char* name;
    std::function<void(Node* node, Action* self, Action* other, Node* elsewhere)> mutate;
    float expectedSelfY;  // where the sequence's second move left the node
    float expectedOtherX;
    float expectedElsewhereX;
};
void PrintTo(const MutationCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr float kShortOfHalf = 10.f * 29.f / 60.f;

const MutationCase kMutationCases[] = {
    {"RemovesItself", [](Node*, Action* self, Action*, Node*) { actions()->removeAction(self); }, 0.f, 10.f,
     10.f},
    {"RemovesAnotherAction", [](Node*, Action*, Action* other, Node*) { actions()->removeAction(other); },
     10.f, 5.f, 10.f},
    {"RemovesAllOfItsTarget",
     [](Node* node, Action*, Action*, Node*) { actions()->removeAllActionsFromTarget(node); }, 0.f, 5.f,
     10.f},
    {"RemovesAnotherTargetsActions",
     [](Node*, Action*, Action*, Node* elsewhere) { actions()->removeAllActionsFromTarget(elsewhere); }, 10.f,
     10.f, kShortOfHalf},
    {"RemovesEverything", [](Node*, Action*, Action*, Node*) { actions()->removeAllActions(); }, 0.f, 5.f,
     kShortOfHalf},
    {"PausesItsTarget", [](Node* node, Action*, Action*, Node*) { actions()->pauseTarget(node); }, 0.f, 5.f,
     10.f},
};

class ActionManagerMutationTest : public ActionTest, public ::testing::WithParamInterface<MutationCase> {};

TEST_P(ActionManagerMutationTest, CallbackChangesTakeEffectSafely) {
    const MutationCase& c = GetParam();
    Node* elsewhere = makeNode();
    Action* self = nullptr;
    Action* other = MoveBy::create(1.f, Vec2(10, 0));
    other->retain();
    self = Sequence::create({DelayTime::create(0.5f),
                             CallFunc::create([&] { c.mutate(m_node, self, other, elsewhere); }),
                             MoveBy::create(0.5f, Vec2(0, 10))});
    run(other);
    run(self);
    run(MoveBy::create(1.f, Vec2(10, 0)), elsewhere);
    frames(90);
    EXPECT_NEAR(m_node->getPositionY(), c.expectedSelfY, 1e-3f);
    // The other move had done half its way when the callback ran.
    EXPECT_NEAR(m_node->getPositionX(), c.expectedOtherX, 1e-3f);
    EXPECT_NEAR(elsewhere->getPositionX(), c.expectedElsewhereX, 1e-3f);
    other->release();
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionManagerMutationTest, ::testing::ValuesIn(kMutationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Removing targets one by one leaves holes that are squeezed out later; the targets left must keep
// their order, their actions and their lookups, whichever way the removals interleave with updates.
TEST_F(ActionManagerTest, TargetsLeftAfterManyRemovalsKeepOrderAndLookups) {
    constexpr int kTargets = 40;
    std::string order;
    std::vector<Node*> targets;
    for (int i = 0; i < kTargets; ++i) {
        Node* target = makeNode();
        targets.push_back(target);
        // A lap of no length: one call per frame.
        Action* tagged =
            run(engine::RepeatForever::create(Sequence::create(
                    {CallFunc::create([&order, i] { order += static_cast<char>('A' + i % 26); })})),
                target);
        tagged->setTag(i);
    }
    // Every target but each fifth one goes: some before a frame, the rest between frames.
    for (int i = 0; i < kTargets; ++i) {
        if (i % 5 == 0) continue;
        targets[static_cast<size_t>(i)]->stopAllActions();
        if (i == kTargets / 2) frames(1);
    }
    order.clear();
    frames(1);
    std::string expected;
    for (int i = 0; i < kTargets; i += 5)
        expected += static_cast<char>('A' + i % 26);
    EXPECT_EQ(order, expected);
    for (int i = 0; i < kTargets; ++i) {
        const Node* target = targets[static_cast<size_t>(i)];
        EXPECT_EQ(running(target), i % 5 == 0 ? 1u : 0u) << "target " << i;
        EXPECT_EQ(manager()->getActionByTag(i, target) != nullptr, i % 5 == 0) << "target " << i;
    }
    // A removed target that starts again goes to the back.
    order.clear();
    run(CallFunc::create([&order] { order += '!'; }), targets[1]);
    frames(1);
    EXPECT_EQ(order, expected + "!");
}

TEST_F(ActionManagerTest, ActionAddedDuringAStepStartsNextUpdate) {
    std::vector<float> updates;
    int addedAt = 0;
    run(CallFunc::create([&] {
        addedAt = m_frame;
        run(ProbeAction::create(1.f, &updates));
    }));
    frames(1);
    EXPECT_EQ(addedAt, 1);
    EXPECT_TRUE(updates.empty());
    frames(1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0], 1.f / 60.f, 1e-6f);
}

TEST_F(ActionManagerTest, ActionMayRemoveAndReleaseItsOwnTarget) {
    bool destroyed = false;
    bool afterRemoval = false;
    MortalNode* child = MortalNode::create(&destroyed);
    m_node->addChild(child);
    engine::AutoreleasePool::getInstance().clear();  // only the parent holds the child now
    run(Sequence::create({DelayTime::create(0.1f), engine::RemoveSelf::create(),
                          CallFunc::create([&] { afterRemoval = true; })}),
        child);
    run(MoveBy::create(1.f, Vec2(5, 0)), child);
    frames(6);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(afterRemoval);
    EXPECT_EQ(m_node->getChildrenCount(), 0u);
    frames(6);
}

TEST_F(ActionManagerTest, CallbackRemovingItsNodeStopsTheRestOfTheSequence) {
    bool destroyed = false;
    int calls = 0;
    MortalNode* child = MortalNode::create(&destroyed);
    m_node->addChild(child);
    engine::AutoreleasePool::getInstance().clear();
    run(Sequence::create({engine::CallFuncN::create([&](Node* node) {
                              ++calls;
                              node->removeFromParent();
                              // Still usable until the step is over.
                              EXPECT_FALSE(destroyed);
                              node->setVisible(false);
                          }),
                          CallFunc::create([&] { ++calls; })}),
        child);
    frames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, 1);
}

// The manager holds no extra reference while it steps an action: one removed during its own step must
// still outlive that step, and one started again must keep exactly the manager's reference.
TEST_F(ActionManagerTest, ActionRemovedAndStartedAgainInItsOwnStepKeepsRunning) {
    int calls = 0;
    Action* self = nullptr;
    self = engine::RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                                               ++calls;
                                                               actions()->removeAction(self);
                                                               run(self);
                                                           })}));
    self->retain();
    run(self);
    frames(6);  // 0.1 s: the first call
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(self->getReferenceCount(), 2u);
    frames(6);  // the restarted run calls 0.1 s later
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(self->getReferenceCount(), 2u);
    actions()->removeAction(self);
    EXPECT_EQ(self->getReferenceCount(), 1u);
    self->release();
}

// A callback that runs a nested update steps its own action again there, and that nested step
// finishes and removes it; the outer step is still running it, so it may only go once that returns.
TEST_F(ActionManagerTest, ActionFinishedByANestedUpdateOutlivesItsOuterStep) {
    int calls = 0;
    std::vector<float> updates;
    run(CallFunc::create([&] {
        if (++calls == 1) actions()->update(kFrame);
    }));
    run(ProbeAction::create(1.f, &updates));
    engine::AutoreleasePool::getInstance().clear();  // only the manager holds them now
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(running(), 1u);
    // The probe was stepped by the nested update and again by the outer one.
    EXPECT_EQ(updates.size(), 2u);
    frames(1);
    EXPECT_EQ(calls, 2);
}

// A node leaving the stage pauses only what the manager knows of it; one it has never seen gets no pause
// record. A target whose actions have all ended is still known (its entry is kept for its next action).
TEST_F(ActionManagerTest, PausingWhatIsKnownLeavesUnseenTargetsAlone) {
    Node* bare = makeNode();
    manager()->pauseTargetIfKnown(bare);
    EXPECT_FALSE(manager()->isTargetPaused(bare));
    run(MoveBy::create(0.5f, Vec2(10, 0)), bare);
    frames(30);
    EXPECT_EQ(bare->getPositionX(), 10.f);
    EXPECT_EQ(running(bare), 0u);

    manager()->pauseTargetIfKnown(bare);
    EXPECT_TRUE(manager()->isTargetPaused(bare));
    run(MoveBy::create(0.5f, Vec2(10, 0)), bare);
    frames(30);
    EXPECT_EQ(bare->getPositionX(), 10.f);
    manager()->resumeTarget(bare);
    frames(30);
    EXPECT_EQ(bare->getPositionX(), 20.f);
}

// The entry of a target whose last action ended is kept; what it remembers must not leak into the next
// action: a resume after that end still lets the next action run, and clean-up still forgets a pause.
TEST_F(ActionManagerTest, ATargetWhoseActionsEndedStartsAfreshEachTime) {
    run(MoveBy::create(0.1f, Vec2(5, 0)));
    frames(6);
    EXPECT_EQ(running(), 0u);
    EXPECT_FALSE(manager()->isTargetPaused(m_node));
    run(MoveBy::create(0.1f, Vec2(5, 0)));
    frames(6);
    EXPECT_EQ(m_node->getPositionX(), 10.f);

    manager()->pauseTarget(m_node);
    manager()->removeAllActionsFromTarget(m_node);
    EXPECT_FALSE(manager()->isTargetPaused(m_node));
    run(MoveBy::create(0.1f, Vec2(5, 0)));
    frames(6);
    EXPECT_EQ(m_node->getPositionX(), 15.f);
}

}  // namespace
}  // namespace vftest
