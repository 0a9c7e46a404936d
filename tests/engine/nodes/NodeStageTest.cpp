/*
 * Checks what a node goes through as it enters and leaves the stage: the order of its callbacks,
 * and what becomes of its timers and actions. Recording nodes write each callback into the
 * fixture's journal as "name.callback", while the timer tests count ticks and measure movement
 * over a number of frames. The scene is running before each test body begins, so addChild and
 * removeChild take effect on it at once. Several tests remove nodes from inside a callback, while
 * the engine is still working through its own lists.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"
#include "support/RecordingNode.h"

namespace {

using engine::Node;
using engine::Vec2;
using vftest::Recording;
using Journal = std::vector<std::string>;

class NodeStageTest : public testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        headless.director()->replaceScene(scene);
        headless.runFrames(1);
    }
    // The nodes share the fixture's journal, so entries from a whole tree end up in one sequence.
    Recording<Node>* make(const std::string& name) { return Recording<Node>::create(name, journal); }
    Journal journal;
    vftest::HeadlessDirector headless;
    engine::Scene* scene = nullptr;
};

// No frame is run: the callbacks happen inside addChild. onEnter goes through the whole subtree,
// parent before child, before the first onEnterTransitionDidFinish.
TEST_F(NodeStageTest, AddingToTheStageEntersTheWholeSubtreeAtOnce) {
    auto* parent = make("p");
    parent->addChild(make("c"));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_EQ(journal, (Journal{"p.onEnter", "c.onEnter", "p.onEnterTransitionDidFinish",
                                "c.onEnterTransitionDidFinish"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
}

// The child never entered, so removing it brings cleanup without onExit. The parent itself is not
// removed and hears nothing.
TEST_F(NodeStageTest, NodesOffTheStageGetNoCallIns) {
    auto* parent = make("p");
    parent->addChild(make("c"));
    parent->removeAllChildren();
    EXPECT_EQ(journal, (Journal{"c.cleanup"}));
}

TEST_F(NodeStageTest, RemovingLeavesTheStageAndCleansUpOnlyWhenAsked) {
    auto* parent = make("p");
    parent->addChild(make("c"));
    scene->addChild(parent);
    // The test holds its own reference because the scene drops its one at each removal.
    parent->retain();
    journal.clear();
    scene->removeChild(parent, false);
    EXPECT_EQ(journal, (Journal{"p.onExit", "c.onExit"}));
    journal.clear();
    scene->addChild(parent);
    // Discards the entries from coming back on the stage, so that the journal below holds the
    // removal alone.
    journal.clear();
    // Unlike the removal with false above, this one also cleans up. The whole subtree exits before
    // cleanup starts at the top again.
    parent->removeFromParent();
    EXPECT_EQ(journal, (Journal{"p.onExit", "c.onExit", "p.cleanup", "c.cleanup"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
    parent->release();
}

TEST_F(NodeStageTest, TimersAndActionsWaitOffTheStageAndPauseWhenLeaving) {
    Node* node = Node::create();
    node->retain();  // off the stage nothing else keeps it past the frame
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    // 60 units in one second make 1 unit per frame at 60 frames a second, so the expected
    // positions below are also counts of frames run on the stage.
    node->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    headless.runFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0.f);

    scene->addChild(node);
    headless.runFrames(5);
    EXPECT_EQ(ticks, 5);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-3f);

    scene->removeChild(node, false);  // keeps them, paused
    headless.runFrames(5);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    headless.runFrames(5);
    EXPECT_EQ(ticks, 10);
    // 10 and not 5: the action went on from where it was paused instead of starting over.
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);

    scene->removeChild(node, true);  // stops them
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeStageTest, PausingANodeFreezesItsOwnTimersAndActionsButNotItsChildren) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    parent->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    child->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));

    parent->pause();
    headless.runFrames(6);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(parent->getPositionX(), 0.f);
    EXPECT_EQ(childTicks, 6);
    EXPECT_NEAR(child->getPositionX(), 6.f, 1e-3f);

    // A timer added to a paused node must not start on its own, even though it is new.
    parent->schedule([&](float) { ++parentTicks; }, "later");  // joins the paused target
    headless.runFrames(2);
    EXPECT_EQ(parentTicks, 0);

    parent->resume();
    headless.runFrames(3);
    // Two timers over three frames. Nothing is made up for the eight frames spent paused.
    EXPECT_EQ(parentTicks, 6);
    EXPECT_NEAR(parent->getPositionX(), 3.f, 1e-3f);
}

TEST_F(NodeStageTest, ANodeMayRemoveItselfFromInsideItsOwnTimer) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // At an interval of 0.1 seconds the timer would be due about five times in 30 frames, so a
    // count of 1 shows that the removal stopped it. The callback touches none of its captures
    // after the removal, since they may go with the node.
    node->schedule(
        [node, &calls](float) {
            ++calls;
            node->removeFromParent();  // the last reference goes: the node dies inside its own call
        },
        "suicide", 0.1f);
    headless.runFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeStageTest, ANodeMayRemoveItselfFromAnActionCallback) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // The callback runs while the sequence that contains it is still being stepped, so the removal
    // stops an action that is in progress.
    node->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([node, &calls] {
                                      ++calls;
                                      node->removeFromParent();
                                  })}));
    headless.runFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// On leaving, removes its next sibling from the shared parent.
class SiblingRemover : public Recording<Node> {
public:
    static SiblingRemover* create(Journal& journal, Node*& victim) {
        auto* node = new SiblingRemover(journal, victim);
        node->autorelease();
        return node;
    }
    // The base call comes first so that the journal shows this node's exit before its sibling's.
    // The parent is still set at this point and is in the middle of taking its children off the
    // stage.
    void onExit() override {
        Recording<Node>::onExit();
        if (m_victim) getParent()->removeChild(m_victim);
        // Clears the test's own variable through the reference, so a later exit would not try to
        // remove the sibling again.
        m_victim = nullptr;
    }

private:
    SiblingRemover(Journal& journal, Node*& victim) : Recording<Node>("remover", journal), m_victim(victim) {}
    // A reference to the test's pointer and not a copy: the victim is created after this node, so
    // the pointer is read only on exit.
    Node*& m_victim;
};

TEST_F(NodeStageTest, ChildrenRemovedByASiblingDuringExitStillLeaveTheStageOnce) {
    auto* parent = make("p");
    Node* victim = nullptr;
    // The remover has to be added before its victim, so that the victim has not yet exited when it
    // is removed.
    parent->addChild(SiblingRemover::create(journal, victim));
    victim = make("victim");
    parent->addChild(victim);
    parent->addChild(make("last"));
    scene->addChild(parent);
    journal.clear();
    parent->removeFromParent();
    // The victim exits and is cleaned up inside the remover's onExit. The walk over the children
    // must not visit it a second time and must still reach "last". The final cleanup no longer
    // includes it.
    EXPECT_EQ(journal, (Journal{"p.onExit", "remover.onExit", "victim.onExit", "victim.cleanup",
                                "last.onExit", "p.cleanup", "remover.cleanup", "last.cleanup"}));
}

TEST_F(NodeStageTest, SceneAndChildrenMatchTheDesignArea) {
    EXPECT_EQ(scene->getContentSize(), headless.director()->getWinSize());
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(scene->isRunning());
}

struct ReentryCase {
    const char* label;
    bool timer;        // a timer before leaving
    bool action;       // an action before leaving
    bool pausedFirst;  // paused by hand before leaving
};

void PrintTo(const ReentryCase& c, std::ostream* os) {
    *os << c.label;
}

class NodeReentryTest : public NodeStageTest, public testing::WithParamInterface<ReentryCase> {};

// Leaving the stage pauses what a node has and records nothing for a node that has nothing; either way
// what it is given off the stage waits, and coming back runs everything (a hand pause included).
TEST_P(NodeReentryTest, WhatANodeGetsOffTheStageWaitsAndRunsWhenItComesBack) {
    const ReentryCase& c = GetParam();
    auto* director = headless.director();
    Node* node = Node::create();
    scene->addChild(node);
    int early = 0, late = 0;
    if (c.timer) node->schedule([&](float) { ++early; }, "early");
    if (c.action) node->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    if (c.pausedFirst) node->pause();

    node->retain();
    scene->removeChild(node, false);
    // Timers and actions are paused in two separate places. A node with only a timer is paused in
    // the scheduler while the action manager has no record of it; a pause by hand is recorded in
    // both.
    EXPECT_EQ(director->getScheduler()->isTargetPaused(node), c.timer || c.pausedFirst);
    EXPECT_EQ(director->getActionManager()->isTargetPaused(node), c.action || c.pausedFirst);

    node->schedule([&](float) { ++late; }, "a-timer-given-off-the-stage");
    // Moves along y, where the earlier action moves along x, so the progress of the two can be
    // told apart.
    node->runAction(engine::MoveBy::create(1.f, Vec2(0, 60)));
    headless.runFrames(5);
    // No frame ran between giving the node its timer and removing it, so even the early timer must
    // still be at zero.
    EXPECT_EQ(early, 0);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    scene->addChild(node);
    node->release();
    headless.runFrames(6);
    // Six frames give six ticks per timer and 6 units per action. The cases paused by hand expect
    // the same numbers, because coming back on the stage lifts that pause as well.
    EXPECT_EQ(early, c.timer ? 6 : 0);
    EXPECT_EQ(late, 6);
    EXPECT_NEAR(node->getPositionX(), c.action ? 6.f : 0.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 6.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeReentryTest,
                         testing::Values(ReentryCase{"Bare", false, false, false},
                                         ReentryCase{"WithATimer", true, false, false},
                                         ReentryCase{"WithAnAction", false, true, false},
                                         ReentryCase{"WithBoth", true, true, false},
                                         ReentryCase{"BarePausedByHand", false, false, true},
                                         ReentryCase{"WithBothPausedByHand", true, true, true}),
                         [](const testing::TestParamInfo<ReentryCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
