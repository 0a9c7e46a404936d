/*
 * Checks a node tree from the outside: the order it draws in, how opacity and colour pass down it,
 * which adds and removals are refused, and what remains after a node dies. Recording nodes write
 * their call-ins into the fixture's journal, and drawOrder() visits a tree and boils that journal
 * down to names. Other cases use plain nodes and read their state, the captured log, the scheduler
 * or the action manager. A created node is held by the autorelease pool, so clearing the pool is
 * how a test lets one die.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"
#include "support/RecordingNode.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Color3B;
using engine::Node;
using vftest::Recording;
using Journal = std::vector<std::string>;

class NodeTreeTest : public testing::Test {
protected:
    Recording<Node>* make(const std::string& name) { return Recording<Node>::create(name, journal); }
    // Clears the journal before visiting, so a second call on the same tree returns only its own
    // draws. Other call-ins are dropped and the five characters of ".draw" are cut off:
    // "root.draw" comes back as "root".
    Journal drawOrder(Node* root) {
        journal.clear();
        root->visit(&renderer, engine::AffineTransform::identity());
        Journal drawn;
        for (const auto& entry : journal)
            if (entry.ends_with(".draw")) drawn.push_back(entry.substr(0, entry.size() - 5));
        return drawn;
    }
    // Declared first and so destroyed last, which keeps the journal valid for recording nodes
    // while the other members are torn down.
    Journal journal;
    vftest::HeadlessDirector headless;
    vftest::RecordingRenderer renderer;
};

TEST_F(NodeTreeTest, DrawsNegativeZThenItselfThenTheRestWithEqualZInOrderOfArrival) {
    auto* root = make("root");
    root->addChild(make("a"), 1);
    root->addChild(make("b"), -1);
    root->addChild(make("c"), 0);
    root->addChild(make("d"), -1);
    root->addChild(make("e"), 0);
    // z = -1 goes before the parent, b ahead of d because it was added first; then root itself, c
    // and e at 0, and a last at 1 although it was added first.
    EXPECT_EQ(drawOrder(root), (Journal{"b", "d", "root", "c", "e", "a"}));
}

TEST_F(NodeTreeTest, ReorderingGivesANewArrivalSoTheChildDrawsInFrontOfItsEquals) {
    auto* root = make("root");
    auto* c = make("c");
    auto* e = make("e");
    auto* a = make("a");
    root->addChild(c, 0);
    root->addChild(e, 0);
    root->addChild(a, 1);
    EXPECT_EQ(drawOrder(root), (Journal{"root", "c", "e", "a"}));
    // The z order stays 0; the call alone moves c behind e in arrival.
    root->reorderChild(c, 0);
    EXPECT_EQ(drawOrder(root), (Journal{"root", "e", "c", "a"}));
    a->setLocalZOrder(-5);
    EXPECT_EQ(a->getLocalZOrder(), -5);
    EXPECT_EQ(drawOrder(root), (Journal{"a", "root", "e", "c"}));
    // Changing z counts as an arrival too: a was moved after c, so its number is higher.
    EXPECT_GT(a->getOrderOfArrival(), c->getOrderOfArrival());
}

TEST_F(NodeTreeTest, InvisibleNodesDrawNeitherThemselvesNorTheirChildren) {
    auto* root = make("root");
    auto* hidden = make("hidden");
    hidden->addChild(make("inner"));
    root->addChild(hidden);
    root->addChild(make("shown"));
    hidden->setVisible(false);
    EXPECT_EQ(drawOrder(root), (Journal{"root", "shown"}));
}

TEST_F(NodeTreeTest, OpacityReachesChildrenOnlyWhereCascadingIsOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascading by default";

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 * 128 / 255
    // child does not cascade yet, so the 64 it shows stops there and grandchild keeps its own 255.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    // 255 * 64 / 255: a node multiplies by what its parent shows, not by the parent's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    // A child joining a cascading parent takes its opacity; one leaving gets its own back.
    Node* late = Node::create();
    late->setOpacity(200);
    parent->setOpacity(128);
    parent->addChild(late);
    // 200 * 128 / 255 is 100.39, cut to 100.
    EXPECT_EQ(late->getDisplayedOpacity(), 100);
    parent->removeChild(late, true);
    // The pool still holds late after the removal, so it can be read here. Its own opacity was
    // never overwritten, which is what lets the shown value return to 200.
    EXPECT_EQ(late->getDisplayedOpacity(), 200);
    EXPECT_EQ(late->getOpacity(), 200);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTreeTest, ColourReachesChildrenOnlyWhereCascadingIsOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
    parent->setCascadeColorEnabled(true);
    // Per channel: 128 * 255 / 255, 255 * 128 / 255 and 255 * 0 / 255. Only the displayed colour
    // changes, so switching cascading off can bring the child's own back.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTreeTest, BadAddsAreLoggedNoOps) {
    Node* root = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    root->addChild(child);

    root->addChild(nullptr);
    root->addChild(nullptr, 3, 7);
    EXPECT_EQ(headless.countLogLines("Node::addChild: child is null"), 2u);
    other->addChild(child);
    EXPECT_TRUE(headless.hasLogLine("already has a parent"));
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // Two forms of cycle: a parent put under its own child and a node put under itself. Neither
    // root nor lone has a parent, so the parent check cannot be what stops them.
    child->addChild(root);
    Node* lone = Node::create();
    lone->addChild(lone);
    EXPECT_EQ(headless.countLogLines("would make a cycle"), 2u);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, TagsFindAndRemoveChildren) {
    Node* root = Node::create();
    Node* tagged = Node::create();
    tagged->setTag(5);
    root->addChild(tagged);  // keeps its tag
    Node* other = Node::create();
    root->addChild(other, 2, 9);
    EXPECT_EQ(root->getChildByTag(5), tagged);
    EXPECT_EQ(root->getChildByTag(9), other);
    EXPECT_EQ(other->getTag(), 9);
    root->removeChildByTag(5);
    root->removeChildByTag(42);  // absent: nothing happens
    EXPECT_EQ(root->getChildByTag(5), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->removeChild(Node::create());  // not a child: nothing happens
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

// Draws, then removes itself and its next sibling: visiting must survive both.
class SelfRemover : public Recording<Node> {
public:
    static SelfRemover* create(Journal& journal) {
        auto* node = new SelfRemover(journal);
        // The pool's reference keeps the node alive when draw() takes it out of its parent.
        node->autorelease();
        return node;
    }
    // The parent is fetched first, while the node still has one. siblings refers to the parent's
    // live list, so the loop stops as soon as it has removed from it. With the bound written as i
    // + 1 < size(), an empty list cannot wrap and a last child removes only itself.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& t) override {
        Recording<Node>::draw(renderer, t);
        Node* parent = getParent();
        const auto& siblings = parent->getChildren();
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
            if (siblings[i] == this) {
                parent->removeChild(siblings[i + 1]);
                break;
            }
        removeFromParent();
    }

private:
    explicit SelfRemover(Journal& journal) : Recording<Node>("remover", journal) {}
};

TEST_F(NodeTreeTest, ANodeMayRemoveItselfAndASiblingWhileBeingDrawn) {
    auto* root = make("root");
    root->addChild(SelfRemover::create(journal));
    root->addChild(make("victim"));
    root->addChild(make("last"));
    const Journal drawn = drawOrder(root);
    EXPECT_EQ(drawn.front(), "root");
    EXPECT_EQ(drawn[1], "remover");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "victim"), 0);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(drawOrder(root), (Journal{"root", "last"}));
}

TEST_F(NodeTreeTest, ADyingParentDetachesChildrenThatLiveOn) {
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 3u);  // creator's autorelease, ours, the parent's
    // Only the pool's reference to parent is left after this, so the clear destroys it. The child
    // then loses the pool's and the parent's references, 3 - 2 = 1.
    parent->release();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

// The action manager keeps a target's entry after its last action ends; the node's death must still
// clear it, pause included, or a node born at the same address would start paused.
TEST_F(NodeTreeTest, ADeadNodeTakesItsKeptActionEntryWithIt) {
    auto* director = headless.director();
    auto* scene = engine::Scene::create();
    director->replaceScene(scene);
    headless.runFrames(1);
    Node* node = Node::create();
    // Kept only as a key for the lookups below; the node is gone by then and must not be read
    // through it.
    const auto* address = static_cast<const Node*>(node);
    scene->addChild(node);
    node->runAction(engine::MoveBy::create(0.05f, engine::Vec2(1, 1)));
    // 0.05 s is 3 frames at 60 per second, so the move is over within 5.
    headless.runFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->pause();
    EXPECT_TRUE(director->getActionManager()->isTargetPaused(address));
    scene->removeChild(node, false);  // no clean-up: only the death is left to forget it
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(director->getActionManager()->isTargetPaused(address));
    EXPECT_FALSE(director->getScheduler()->isTargetPaused(address));
}

TEST_F(NodeTreeTest, ADeadNodeLeavesNothingInTheSchedulerOrActionManager) {
    auto* director = headless.director();
    Node* node = Node::create();
    const void* address = node;
    node->schedule([](float) {}, "t");
    node->scheduleUpdate();
    node->runAction(engine::MoveBy::create(1.f, engine::Vec2(1, 1)));
    EXPECT_TRUE(director->getScheduler()->isTargetPaused(address)) << "off the stage: waits";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The pool has the only reference. If a schedule or the action held one as well, the node
    // would survive this and the checks below would fail.
    engine::AutoreleasePool::getInstance().clear();  // the node dies
    EXPECT_FALSE(director->getScheduler()->isScheduled("t", address));
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(address));
    EXPECT_FALSE(director->getScheduler()->isTargetPaused(address));
    EXPECT_EQ(
        director->getActionManager()->getNumberOfRunningActionsInTarget(static_cast<const Node*>(address)),
        0u);
}

}  // namespace
