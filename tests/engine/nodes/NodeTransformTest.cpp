/*
 * Checks the geometry of Node: mapping points between local, parent and world space, the bounding
 * box, and the cached transform. Tables give placements together with the points or boxes worked
 * out for them, and one test body sets up a node for each entry. Coordinates grow upwards and
 * positive rotation is clockwise. The cache tests read a transform, change the node and read it
 * again, comparing it with the old value or with a node that was never read before the change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Absorbs float rounding and the three decimals to which the rotated boxes are written.
constexpr float kEps = 1e-3f;

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

// Each case pairs two local points with their places in the parent. One point is not enough: the
// anchor, for example, lands on the position whatever the scale or rotation. The table fills the
// fields in order of declaration, so moving a field means changing every entry.
struct Placement {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    float skewX = 0.f, skewY = 0.f;
    // When true, the position places the lower left corner of the unscaled, unrotated content
    // instead of the anchor.
    bool ignoreAnchor = false;
    Vec2 local1, parent1;
    Vec2 local2, parent2;
};
void PrintTo(const Placement& c, std::ostream* os) {
    *os << c.name;
}

class NodePlacement : public testing::TestWithParam<Placement> {
protected:
    vftest::HeadlessDirector headless;
};

TEST_P(NodePlacement, MapsLocalPointsIntoTheParentAndBack) {
    const Placement& p = GetParam();
    Node* node = Node::create();
    // With this size an anchor of (0.5, 0.5) lies at (50, 25), the offset on which most expected
    // points are based.
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(p.anchor);
    node->setPosition(p.position);
    node->setScale(p.scaleX, p.scaleY);
    node->setRotation(p.rotation);
    node->setSkewX(p.skewX);
    node->setSkewY(p.skewY);
    node->setIgnoreAnchorPointForPosition(p.ignoreAnchor);

    // A point is taken relative to the anchor, scaled, skewed and rotated there, and then moved to
    // the position. With ignoreAnchor the anchor's offset is added back at the end.
    const auto toParent = node->getNodeToParentTransform();
    expectNear(toParent.apply(p.local1), p.parent1);
    expectNear(toParent.apply(p.local2), p.parent2);
    // Without a parent, world space is the parent space.
    expectNear(node->convertToWorldSpace(p.local1), p.parent1);
    // The way back is checked through two routes: convertToNodeSpace with the second point and the
    // inverse transform with the first.
    expectNear(node->convertToNodeSpace(p.parent2), p.local2);
    expectNear(node->getParentToNodeTransform().apply(p.parent1), p.local1);
}

// In RotatedClockwise, (100, 25) lies 50 right of the anchor, and a quarter turn takes it 50
// below, to (200, 150). In FlippedVertically, the corner at (-50, -25) from the anchor is scaled
// by (2, -1) to (-100, 25) and lands on (100, 225). IgnoreAnchorStillScalesAroundAnchor doubles
// the same offset to (-100, -50) and adds the anchor's (50, 25), giving (-50, -25). SkewX by 45
// degrees moves a point sideways by its height times tan 45, so (0, 10) goes to (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodePlacement,
    testing::Values(
        Placement{"LowerLeftAnchor",
                  {0, 0},
                  {10, 20},
                  1,
                  1,
                  0,
                  0,
                  0,
                  false,
                  {0, 0},
                  {10, 20},
                  {100, 50},
                  {110, 70}},
        Placement{"CentreAnchor",
                  {0.5f, 0.5f},
                  {200, 200},
                  1,
                  1,
                  0,
                  0,
                  0,
                  false,
                  {50, 25},
                  {200, 200},
                  {0, 0},
                  {150, 175}},
        Placement{"ScaledAroundAnchor",
                  {0.5f, 0.5f},
                  {200, 200},
                  2,
                  2,
                  0,
                  0,
                  0,
                  false,
                  {0, 0},
                  {100, 150},
                  {100, 50},
                  {300, 250}},
        Placement{"FlippedVertically",
                  {0.5f, 0.5f},
                  {200, 200},
                  2,
                  -1,
                  0,
                  0,
                  0,
                  false,
                  {0, 0},
                  {100, 225},
                  {100, 50},
                  {300, 175}},
        Placement{"RotatedClockwise",
                  {0.5f, 0.5f},
                  {200, 200},
                  1,
                  1,
                  90,
                  0,
                  0,
                  false,
                  {100, 25},
                  {200, 150},
                  {50, 50},
                  {225, 200}},
        Placement{"RotatedCounterClockwise",
                  {0.f, 0.f},
                  {0, 0},
                  1,
                  1,
                  -90,
                  0,
                  0,
                  false,
                  {10, 0},
                  {0, 10},
                  {0, 10},
                  {-10, 0}},
        Placement{"HalfTurn",
                  {0.5f, 0.5f},
                  {200, 200},
                  1,
                  1,
                  180,
                  0,
                  0,
                  false,
                  {0, 0},
                  {250, 225},
                  {100, 50},
                  {150, 175}},
        Placement{"IgnoreAnchorPlacesLowerLeft",
                  {0.5f, 0.5f},
                  {10, 20},
                  1,
                  1,
                  0,
                  0,
                  0,
                  true,
                  {0, 0},
                  {10, 20},
                  {50, 25},
                  {60, 45}},
        Placement{"IgnoreAnchorStillScalesAroundAnchor",
                  {0.5f, 0.5f},
                  {0, 0},
                  2,
                  2,
                  0,
                  0,
                  0,
                  true,
                  {50, 25},
                  {50, 25},
                  {0, 0},
                  {-50, -25}},
        Placement{"SkewX", {0, 0}, {0, 0}, 1, 1, 0, 45, 0, false, {0, 10}, {10, 10}, {10, 0}, {10, 0}},
        Placement{"SkewY", {0, 0}, {0, 0}, 1, 1, 0, 0, 45, false, {10, 0}, {10, 10}, {0, 10}, {0, 10}}),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

class NodeTransformTest : public testing::Test {
protected:
    vftest::HeadlessDirector headless;
};

// Uses a scaled parent and a rotated child, so that combining the transforms in the wrong order
// would give different points.
TEST_F(NodeTransformTest, NestedConversionsComposeParentTransforms) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(90);
    child->setContentSize(Size(20, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // Child anchor sits at (10,10) in the parent, i.e. (120,120) in the world.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 120));
    // One unit right of the anchor turns to one unit down, doubled by the parent.
    expectNear(child->convertToWorldSpaceAR(Vec2(1, 0)), Vec2(120, 118));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 118)), Vec2(1, 0));
    // The same world point as the anchor, but measured from the lower left corner: half of the 20
    // by 20 content, where the AR variant gives (0, 0).
    expectNear(child->convertToNodeSpace(Vec2(120, 120)), Vec2(10, 10));
    // An arbitrary point outside both nodes; going to node space and back must return it.
    const Vec2 world(157.f, -33.f);
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    engine::Touch touch(0, Vec2(120, 118));
    // The touch is one unit right of the anchor in the child's terms, and the anchor is at (10,
    // 10), hence (11, 10).
    expectNear(child->convertTouchToNodeSpace(&touch), Vec2(11, 10));
}

struct BoxCase {
    const char* name;
    float rotation;
    Vec2 scale;
    bool ignoreAnchor;
    // Expected box in the parent's space, as x, y, width and height.
    Rect box;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeBoundingBox : public testing::TestWithParam<BoxCase> {
protected:
    vftest::HeadlessDirector headless;
};

TEST_P(NodeBoundingBox, EnclosesTheTransformedContent) {
    const BoxCase& bc = GetParam();
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 200);
    node->setRotation(bc.rotation);
    node->setScale(bc.scale.x, bc.scale.y);
    node->setIgnoreAnchorPointForPosition(bc.ignoreAnchor);
    // The box is aligned with the parent's axes, so it has to grow to enclose rotated content, and
    // its size must stay positive under a negative scale.
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, bc.box.origin.x, kEps);
    EXPECT_NEAR(box.origin.y, bc.box.origin.y, kEps);
    EXPECT_NEAR(box.size.width, bc.box.size.width, kEps);
    EXPECT_NEAR(box.size.height, bc.box.size.height, kEps);
}

// QuarterTurn swaps the sides around the centre (200, 200). In EighthTurn each half side is (50 +
// 25) * cos 45 = 53.033, so the full side is 106.066. MirroredAndScaled measures 200 by 25, which
// puts its corner at (200 - 100, 200 - 12.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeBoundingBox,
    testing::Values(BoxCase{"Plain", 0, {1, 1}, false, {150, 175, 100, 50}},
                    BoxCase{"QuarterTurn", 90, {1, 1}, false, {175, 150, 50, 100}},
                    BoxCase{
                        "EighthTurn", 45, {1, 1}, false, {200 - 53.033f, 200 - 53.033f, 106.066f, 106.066f}},
                    BoxCase{"MirroredAndScaled", 0, {-2, 0.5f}, false, {100, 187.5f, 200, 25}},
                    BoxCase{"IgnoreAnchor", 0, {1, 1}, true, {200, 200, 100, 50}}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// Every placement setter must invalidate the cached transform.
struct SetterCase {
    const char* name;
    // Applied to several nodes in one test, so it must depend on nothing but the node it is given.
    // It must also alter the transform of the node set up in SettersInvalidateTheCachedTransform,
    // or that test cannot tell a refreshed cache from a stale one.
    std::function<void(Node*)> change;
};
void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeTransformCache : public testing::TestWithParam<SetterCase> {
protected:
    vftest::HeadlessDirector headless;
};

TEST_P(NodeTransformCache, SettersInvalidateTheCachedTransform) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // This read fills the cache; without it the setter would have nothing to invalidate.
    const auto before = node->getNodeToParentTransform();
    GetParam().change(node);
    EXPECT_FALSE(node->getNodeToParentTransform() == before);
}

// A change after the transform was cached (a move alone reuses the cached rotation and scale) must give
// what a node set up with the final values from the start gives.
TEST_P(NodeTransformCache, ChangedNodeMatchesOneSetUpFresh) {
    // Rotation, uneven scale and an off-centre anchor are all set, so that a part left stale in
    // the cache shows up in the result.
    const auto setUp = [](Node* node) {
        node->setContentSize(Size(100, 50));
        node->setAnchorPoint(Vec2(0.25f, 0.75f));
        node->setPosition(40, 30);
        node->setRotation(30);
        node->setScale(2, 0.5f);
    };
    Node* cached = Node::create();
    setUp(cached);
    (void)cached->getNodeToParentTransform();
    GetParam().change(cached);
    // This node gets the same calls in the same order, but its transform is not read until they
    // are done, so it cannot reuse an older value.
    Node* fresh = Node::create();
    setUp(fresh);
    GetParam().change(fresh);
    // Compared exactly, without kEps: the path through the cache must give the same floats as a
    // full calculation.
    EXPECT_TRUE(cached->getNodeToParentTransform() == fresh->getNodeToParentTransform());
    // Once more, so the second change meets a cache that the first one refreshed.
    cached->setPosition(cached->getPosition() + Vec2(5, -5));
    // A new node is needed because the previous one has been read by now and holds a cached
    // transform itself.
    fresh = Node::create();
    setUp(fresh);
    GetParam().change(fresh);
    fresh->setPosition(fresh->getPosition() + Vec2(5, -5));
    EXPECT_TRUE(cached->getNodeToParentTransform() == fresh->getNodeToParentTransform());
}

// ContentSize, Anchor and IgnoreAnchor belong here although they do not turn, scale or move the
// node directly: the anchor's offset is anchor times size, and it is part of the transform.
INSTANTIATE_TEST_SUITE_P(
    Setters, NodeTransformCache,
    testing::Values(SetterCase{"Position", [](Node* n) { n->setPosition(1, 2); }},
                    SetterCase{"PositionX", [](Node* n) { n->setPositionX(3); }},
                    SetterCase{"Anchor", [](Node* n) { n->setAnchorPoint(Vec2(0, 0)); }},
                    SetterCase{"IgnoreAnchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
                    SetterCase{"ContentSize", [](Node* n) { n->setContentSize(Size(10, 10)); }},
                    SetterCase{"Scale", [](Node* n) { n->setScale(3); }},
                    SetterCase{"ScaleY", [](Node* n) { n->setScaleY(-1); }},
                    SetterCase{"Rotation", [](Node* n) { n->setRotation(30); }},
                    SetterCase{"SkewX", [](Node* n) { n->setSkewX(10); }},
                    SetterCase{"SkewY", [](Node* n) { n->setSkewY(10); }}),
    [](const testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

}  // namespace
