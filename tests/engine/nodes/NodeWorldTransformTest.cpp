/*
 * Builds a chain of root, middle and leaf nodes, draws it with a null renderer and checks that
 * cached world transforms stay correct. The fixture's visit() runs one frame from the root and
 * returns the transform the leaf's draw() was given, which tests compare with
 * getNodeToWorldTransform(). Two parameterised suites change a node between frames: one expects
 * the leaf to move, the other reads the dirty flags before the next frame clears them. The
 * remaining tests cover unchanged frames, new parents, foreign transforms, hidden nodes and
 * skipped siblings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::AffineTransform;
using engine::Node;
using engine::Renderer;
using engine::Size;
using engine::Vec2;

// Absolute tolerance for each component. Near 500, the largest coordinate set here, neighbouring
// floats are about 3e-5 apart, so 1e-3 leaves room for a few roundings.
constexpr float kEps = 1e-3f;

// As the engine's factories make nodes: initialised and autoreleased.
template <class T>
T* makeNode() {
    auto* node = new T();
    node->init();
    node->autorelease();
    return node;
}

// Keeps the transform each draw was given and lets tests see the cache's flags.
class ProbeNode : public Node {
public:
    static ProbeNode* create() { return makeNode<ProbeNode>(); }
    void draw(Renderer* /*renderer*/, const AffineTransform& nodeToWorld) override {
        drawn.push_back(nodeToWorld);
    }
    using Node::isRotationDirty;
    using Node::isTransformDirty;

    // One entry per draw, never cleared: back() is the latest transform and size() counts the
    // draws, which is how tests prove that a node was not drawn.
    std::vector<AffineTransform> drawn;
};

// Uses EXPECT, not ASSERT, so one failure still reports the other components.
void expectNear(const AffineTransform& actual, const AffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, kEps);
    EXPECT_NEAR(actual.b, expected.b, kEps);
    EXPECT_NEAR(actual.c, expected.c, kEps);
    EXPECT_NEAR(actual.d, expected.d, kEps);
    EXPECT_NEAR(actual.tx, expected.tx, kEps);
    EXPECT_NEAR(actual.ty, expected.ty, kEps);
}

class NodeWorldTransform : public testing::Test {
protected:
    void SetUp() override {
        m_root = ProbeNode::create();
        m_middle = ProbeNode::create();
        m_leaf = ProbeNode::create();
        // Size and anchor are non-zero so that changing either one moves the node: 0.5 of 40 x 20
        // puts the anchor at (20, 10), while a zero size would make every anchor equal.
        for (ProbeNode* node : {m_root, m_middle, m_leaf}) {
            node->setContentSize(Size(40, 20));
            node->setAnchorPoint(Vec2(0.5f, 0.5f));
        }
        m_root->setPosition(200, 100);
        m_middle->setPosition(30, 10);
        // The "Same" cases of NodeCacheKept repeat the middle's values from this setup (position
        // 30, 10, rotation 20, size 40 x 20, anchor 0.5). Change them together, or those cases
        // become real changes.
        m_middle->setRotation(20);
        m_leaf->setPosition(-5, 15);
        m_leaf->setScale(1.5f);
        m_root->addChild(m_middle);
        m_middle->addChild(m_leaf);
    }

    // One frame; the leaf's world transform as drawn.
    const AffineTransform& visit() {
        // The root has no parent, so identity is the right transform to start from and the drawn
        // result can be compared with getNodeToWorldTransform().
        m_root->visit(&m_renderer, AffineTransform::identity());
        // The reference points into the leaf's vector, which the next draw may reallocate. Tests
        // that compare frames copy the result into a value first. The leaf must have been drawn at
        // least once.
        return m_leaf->drawn.back();
    }

    engine::NullRenderer m_renderer;
    vftest::HeadlessDirector m_headless;
    // Borrowed pointers: the nodes are autoreleased, so the fixture releases none of them.
    ProbeNode* m_root = nullptr;
    ProbeNode* m_middle = nullptr;
    ProbeNode* m_leaf = nullptr;
};

// A change at any level, after the transforms were cached, must reach the leaf's world transform.
struct WorldChange {
    // Also becomes the test's name suffix, so it must be unique in the suite and a valid gtest
    // name: letters and digits, no spaces.
    const char* name;
    int level;  // 0 root, 1 middle, 2 leaf
    std::function<void(Node*)> change;
};
// gtest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const WorldChange& c, std::ostream* os) {
    *os << c.name;
}

class NodeWorldChange : public NodeWorldTransform, public testing::WithParamInterface<WorldChange> {};

TEST_P(NodeWorldChange, ReachesTheLeafOnTheNextVisit) {
    // The first visit fills the caches and the second draws from them, so the change below meets
    // transforms that are already cached.
    visit();
    const AffineTransform before = visit();
    ProbeNode* changed = std::vector<ProbeNode*>{m_root, m_middle, m_leaf}[GetParam().level];
    GetParam().change(changed);
    const AffineTransform after = visit();
    // Guards the test itself: a change that left the leaf where it was would pass the next
    // comparison even with a stale cache.
    EXPECT_FALSE(after == before);
    expectNear(after, m_leaf->getNodeToWorldTransform());
    // And it stays right once nothing changes any more.
    expectNear(visit(), m_leaf->getNodeToWorldTransform());
}

// Each change must differ from the SetUp values and show in the leaf's world transform.
// MiddleSize, for example, moves the anchor from (20, 10) to (45, 5).
INSTANTIATE_TEST_SUITE_P(
    Changes, NodeWorldChange,
    testing::Values(WorldChange{"RootMoves", 0, [](Node* n) { n->setPosition(250, 80); }},
                    WorldChange{"RootRotates", 0, [](Node* n) { n->setRotation(45); }},
                    WorldChange{"RootScales", 0, [](Node* n) { n->setScale(2, 0.5f); }},
                    WorldChange{"MiddleMoves", 1, [](Node* n) { n->setPositionY(40); }},
                    WorldChange{"MiddleSkews", 1, [](Node* n) { n->setSkewX(15); }},
                    WorldChange{"MiddleSkewsY", 1, [](Node* n) { n->setSkewY(-10); }},
                    WorldChange{"MiddleAnchor", 1, [](Node* n) { n->setAnchorPoint(Vec2(0, 1)); }},
                    WorldChange{"MiddleSize", 1, [](Node* n) { n->setContentSize(Size(90, 10)); }},
                    WorldChange{"MiddleIgnoresAnchor", 1,
                                [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
                    WorldChange{"LeafMoves", 2, [](Node* n) { n->setPositionX(7); }},
                    WorldChange{"LeafRotates", 2, [](Node* n) { n->setRotation(-30); }},
                    WorldChange{"LeafScalesY", 2, [](Node* n) { n->setScaleY(-1); }}),
    [](const testing::TestParamInfo<WorldChange>& info) { return info.param.name; });

// Setting what a node already has must keep its cached transform; a scale or skew keeps its sine and
// cosine, a rotation does not.
struct SameValue {
    const char* name;
    std::function<void(Node*)> set;
    // Expected dirty flag straight after the setter, before any visit has recomputed the
    // transform.
    bool transformRedone;
    bool rotationRedone;
};
void PrintTo(const SameValue& c, std::ostream* os) {
    *os << c.name;
}

class NodeCacheKept : public NodeWorldTransform, public testing::WithParamInterface<SameValue> {};

TEST_P(NodeCacheKept, OnlyARealChangeRedoesTheTransform) {
    visit();
    // A visit must leave both flags clear; otherwise the checks below could not tell whether the
    // setter raised them.
    ASSERT_FALSE(m_middle->isTransformDirty());
    ASSERT_FALSE(m_middle->isRotationDirty());
    GetParam().set(m_middle);
    EXPECT_EQ(m_middle->isTransformDirty(), GetParam().transformRedone);
    EXPECT_EQ(m_middle->isRotationDirty(), GetParam().rotationRedone);
    // Whether or not the cache was kept, the next frame must still draw the right transform.
    expectNear(visit(), m_leaf->getNodeToWorldTransform());
}

// Scale 1, skew 0 and not ignoring the anchor are not set in SetUp; those cases rely on a new
// node's defaults. Only NewRotation expects both flags.
INSTANTIATE_TEST_SUITE_P(
    Values, NodeCacheKept,
    testing::Values(SameValue{"SamePosition", [](Node* n) { n->setPosition(30, 10); }, false, false},
                    SameValue{"SameRotation", [](Node* n) { n->setRotation(20); }, false, false},
                    SameValue{"SameScale", [](Node* n) { n->setScale(1); }, false, false},
                    SameValue{"SameSkew", [](Node* n) { n->setSkewX(0); }, false, false},
                    SameValue{"SameAnchor", [](Node* n) { n->setAnchorPoint(Vec2(0.5f, 0.5f)); }, false,
                              false},
                    SameValue{"SameSize", [](Node* n) { n->setContentSize(Size(40, 20)); }, false, false},
                    SameValue{"SameIgnoreAnchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(false); },
                              false, false},
                    SameValue{"NewPosition", [](Node* n) { n->setPosition(31, 10); }, true, false},
                    SameValue{"NewScale", [](Node* n) { n->setScale(2); }, true, false},
                    SameValue{"NewSkew", [](Node* n) { n->setSkewY(5); }, true, false},
                    SameValue{"NewAnchor", [](Node* n) { n->setAnchorPoint(Vec2(0, 0)); }, true, false},
                    SameValue{"NewRotation", [](Node* n) { n->setRotation(21); }, true, true}),
    [](const testing::TestParamInfo<SameValue>& info) { return info.param.name; });

TEST_F(NodeWorldTransform, UnchangedFramesDrawTheSameTransform) {
    const AffineTransform first = visit();
    // Exact equality, not expectNear: an unchanged frame must give identical floats, with no drift
    // from recomputing.
    EXPECT_TRUE(visit() == first);
    EXPECT_TRUE(visit() == first);
    expectNear(first, m_leaf->getNodeToWorldTransform());
}

// A child moved to a parent with the same history (so equal counts of world changes) must follow it.
TEST_F(NodeWorldTransform, ReparentedChildFollowsItsNewParent) {
    ProbeNode* other = ProbeNode::create();
    other->setPosition(-300, 500);
    ProbeNode* child = ProbeNode::create();
    m_middle->addChild(child);
    Node* holder = Node::create();
    holder->addChild(other);
    // Both trees are drawn once, so the child has a transform cached under the middle before it
    // changes parent.
    visit();
    holder->visit(&m_renderer, AffineTransform::identity());
    // Removal drops the old parent's reference. This extra one keeps the child alive until the new
    // parent holds it.
    child->retain();
    child->removeFromParentAndCleanup(false);
    other->addChild(child);
    child->release();
    holder->visit(&m_renderer, AffineTransform::identity());
    expectNear(child->drawn.back(), child->getNodeToWorldTransform());
}

// Render textures and transitions visit nodes under a transform of their own; the next visit under the
// parent must not keep it.
TEST_F(NodeWorldTransform, VisitUnderAnotherTransformIsNotKept) {
    const AffineTransform underParent = visit();
    const AffineTransform elsewhere{1, 0, 0, 1, 1000, 0};
    // Visits the middle directly, so the given matrix takes the place of the root's world
    // transform.
    m_middle->visit(&m_renderer, elsewhere);
    // The expected value is put together by hand, innermost first: leaf to middle, middle to its
    // parent, then the shift of 1000, which belongs to no node.
    expectNear(m_leaf->drawn.back(), m_leaf->getNodeToParentTransform().concat(
                                         m_middle->getNodeToParentTransform().concat(elsewhere)));
    EXPECT_TRUE(visit() == underParent);
}

TEST_F(NodeWorldTransform, HiddenParentMovedMeanwhileShowsTheChildWhereItNowIs) {
    visit();
    m_middle->setVisible(false);
    const size_t draws = m_leaf->drawn.size();
    // Both ancestors change while the leaf is out of reach, so the frame that handles the changes
    // cannot update it.
    m_root->setPosition(0, 0);
    m_middle->setRotation(90);
    visit();
    // The hidden frame adds no draw, so the visit() above returned an old transform, which is
    // ignored.
    EXPECT_EQ(m_leaf->drawn.size(), draws);
    m_middle->setVisible(true);
    expectNear(visit(), m_leaf->getNodeToWorldTransform());
}

// A node that removes itself while drawn shifts its later siblings down, so the next one is skipped
// that frame; it must still get its parent's newer transform afterwards.
class SelfRemovingNode : public Node {
public:
    static SelfRemovingNode* create() { return makeNode<SelfRemovingNode>(); }
    void draw(Renderer* /*renderer*/, const AffineTransform& /*nodeToWorld*/) override { removeFromParent(); }
};

TEST_F(NodeWorldTransform, ChildSkippedByASiblingsRemovalCatchesUpLater) {
    visit();
    // Order -1 puts the node before the leaf, so its removal during the loop shifts the leaf into
    // the slot already passed.
    m_middle->addChild(SelfRemovingNode::create(), -1);
    m_root->setPosition(10, 10);
    const size_t draws = m_leaf->drawn.size();
    m_root->visit(&m_renderer, AffineTransform::identity());
    // Proves that the skip happened; if the leaf had been drawn, the last check would prove
    // nothing.
    ASSERT_EQ(m_leaf->drawn.size(), draws);
    // The root has not moved since the skipped frame, so the leaf must notice by itself that its
    // parent's transform is newer than its own.
    expectNear(visit(), m_leaf->getNodeToWorldTransform());
}

}  // namespace
