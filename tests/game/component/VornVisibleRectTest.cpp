/*
 * Checks the layout that fits a fixed 1024 x 768 design to screens of other shapes. One call
 * derives a scale, an enlarged real area, an offset and the visible part from the frame size and
 * stores them statically; the getters and setPosition then work from that stored state. Each test
 * that reads the layout therefore sets it up first. The tables cover wide, tall and 4:3 screens,
 * and the last tests cover a screen without size, an unusable design size and a null node.
 */
#include "Component/VornVisibleRect.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/nodes/Node.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

using engine::Size;
using engine::Vec2;
using namespaceVorn::VornVisibleRect;

namespace {

// The table values are rounded to about two decimals, so exact comparison would fail.
constexpr float kTolerance = 0.01f;
const Size kDesign(1024.f, 768.f);

struct ScreenCase {
    Size frame;
    // The screen's aspect ratio against the design's, larger over smaller, so it is never below 1
    // in the table.
    float scale;
    Size realSize;
    // Half of what the real size has beyond the design, which centres the design in the real area.
    Vec2 offset;
    // In real coordinates: the full real extent along the screen's longer side relative to 4:3,
    // and only the design's extent along the other.
    engine::Rect visible;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.frame.width << " x " << c.frame.height;
}

class VornVisibleRectScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(VornVisibleRectScreenTest, DerivesScaleSizeAndOffsetFromTheFrame) {
    const ScreenCase& c = GetParam();
    VornVisibleRect::setupVisibleRect(c.frame, kDesign);

    EXPECT_NEAR(VornVisibleRect::getRealDesignScale(), c.scale, 1e-4f);
    EXPECT_NEAR(VornVisibleRect::getRealDesignSize().width, c.realSize.width, kTolerance);
    EXPECT_NEAR(VornVisibleRect::getRealDesignSize().height, c.realSize.height, kTolerance);
    EXPECT_NEAR(VornVisibleRect::getDesignOffset().x, c.offset.x, kTolerance);
    EXPECT_NEAR(VornVisibleRect::getDesignOffset().y, c.offset.y, kTolerance);
    EXPECT_EQ(VornVisibleRect::getFrameSize(), c.frame);
    EXPECT_EQ(VornVisibleRect::getDesignSize(), kDesign);
    const engine::Rect& visible = VornVisibleRect::getVisibleRect();
    EXPECT_NEAR(visible.origin.x, c.visible.origin.x, kTolerance);
    EXPECT_NEAR(visible.origin.y, c.visible.origin.y, kTolerance);
    EXPECT_NEAR(visible.size.width, c.visible.size.width, kTolerance);
    EXPECT_NEAR(visible.size.height, c.visible.size.height, kTolerance);
}

// For 1920 x 1080 the scale is (16/9) / (4/3) = 1.33333 and the real size 1365.33 x 1024. The
// offset is (341.33 / 2, 256 / 2) = (170.67, 128), and the 768 visible rows start at 128. Only the
// shape counts: 2048 x 1536 gives scale 1 like any 4:3 screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, VornVisibleRectScreenTest,
    ::testing::Values(
        ScreenCase{{2048, 1536}, 1.f, {1024, 768}, {0, 0}, {0, 0, 1024, 768}},
        ScreenCase{{1920, 1080}, 1.33333f, {1365.33f, 1024}, {170.67f, 128}, {0, 128, 1365.33f, 768}},
        ScreenCase{{1280, 800}, 1.2f, {1228.8f, 921.6f}, {102.4f, 76.8f}, {0, 76.8f, 1228.8f, 768}},
        ScreenCase{{1280, 1024}, 1.06667f, {1092.27f, 819.2f}, {34.13f, 25.6f}, {34.13f, 0, 1024, 819.2f}},
        // Narrower than 4:3: the screen shows the middle 1024 units of the real width.
        ScreenCase{{800, 800}, 1.33333f, {1365.33f, 1024}, {170.67f, 128}, {170.67f, 0, 1024, 1024}}));

struct PlacementCase {
    Size frame;
    Vec2 design;
    // With no flag a point moves by the offset on both axes. The flags tie it to an edge of the
    // real area instead: top adds the vertical offset twice, bottom and left add nothing on their
    // axis.
    bool top, bottom, left;
    Vec2 expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.frame.width << " x " << c.frame.height << " (" << c.design.x << ", " << c.design.y << ") top "
         << c.top << " bottom " << c.bottom << " left " << c.left;
}

class VornVisibleRectPlacementTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    vftest::HeadlessDirector m_director;  // drains the node at the end
};

TEST_P(VornVisibleRectPlacementTest, PlacesDesignPointsIntoTheRealArea) {
    const PlacementCase& c = GetParam();
    VornVisibleRect::setupVisibleRect(c.frame, kDesign);
    engine::Node* node = engine::Node::create();

    VornVisibleRect::setPosition(node, c.design.x, c.design.y, c.top, c.bottom, c.left);

    EXPECT_NEAR(node->getPositionX(), c.expected.x, kTolerance);
    EXPECT_NEAR(node->getPositionY(), c.expected.y, kTolerance);
}

// On the wide screen y = 700 with top becomes 700 + 2 * 128 = 956, and y = 20 with bottom stays
// 20. When top and bottom are both set, top wins: the result is again 956. On a 4:3 screen the
// offset is zero, so the flags make no difference.
INSTANTIATE_TEST_SUITE_P(Flags, VornVisibleRectPlacementTest,
                         ::testing::Values(
                             // Wide screen: offset (170.67, 128).
                             PlacementCase{{1920, 1080}, {512, 384}, false, false, false, {682.67f, 512}},
                             PlacementCase{{1920, 1080}, {100, 700}, true, false, false, {270.67f, 956}},
                             PlacementCase{{1920, 1080}, {100, 700}, true, true, false, {270.67f, 956}},
                             PlacementCase{{1920, 1080}, {100, 20}, false, true, false, {270.67f, 20}},
                             PlacementCase{{1920, 1080}, {30, 20}, false, false, true, {30, 148}},
                             PlacementCase{{1920, 1080}, {30, 700}, true, false, true, {30, 956}},
                             // Tall screen: offset (34.13, 25.6).
                             PlacementCase{{1280, 1024}, {512, 384}, false, false, false, {546.13f, 409.6f}},
                             PlacementCase{{1280, 1024}, {512, 740}, true, false, false, {546.13f, 791.2f}},
                             // 4:3: every flag combination lands exactly on the design point.
                             PlacementCase{{1024, 768}, {37, 711}, false, false, false, {37, 711}},
                             PlacementCase{{1024, 768}, {37, 711}, true, true, true, {37, 711}},
                             PlacementCase{{2048, 1536}, {37, 711}, false, true, true, {37, 711}}));

class VornVisibleRectInputTest : public ::testing::Test {
protected:
    vftest::HeadlessDirector m_director;
};

// A frame of 0 x 0 has no aspect ratio to divide by; the layout falls back to scale 1 and no
// offset, and logs one line.
TEST_F(VornVisibleRectInputTest, ScreenWithoutSizeLaysOutAsFourByThree) {
    VornVisibleRect::setupVisibleRect(Size(0, 0), kDesign);

    EXPECT_EQ(VornVisibleRect::getRealDesignScale(), 1.f);
    EXPECT_EQ(VornVisibleRect::getRealDesignSize(), kDesign);
    EXPECT_EQ(VornVisibleRect::getDesignOffset(), Vec2(0, 0));
    EXPECT_EQ(m_director.logLines().size(), 1u);
}

TEST_F(VornVisibleRectInputTest, UnusableDesignSizeKeepsTheLayout) {
    VornVisibleRect::setupVisibleRect(Size(1920, 1080), kDesign);
    // The design width of 0 rejects the whole call, so the new frame size is not taken over
    // either: 1920 x 1080 and its offset of 128 remain.
    VornVisibleRect::setupVisibleRect(Size(1280, 800), Size(0, 768));

    EXPECT_EQ(VornVisibleRect::getDesignSize(), kDesign);
    EXPECT_EQ(VornVisibleRect::getFrameSize(), Size(1920, 1080));
    EXPECT_NEAR(VornVisibleRect::getDesignOffset().y, 128.f, kTolerance);
    // Exactly one line for both calls, so the valid setup logs nothing.
    EXPECT_EQ(m_director.logLines().size(), 1u);
}

TEST_F(VornVisibleRectInputTest, PlacingNoNodeIsLoggedAndHarmless) {
    VornVisibleRect::setPosition(nullptr, 1, 2, true, false, true);
    EXPECT_EQ(m_director.logLines().size(), 1u);
}

}  // namespace
