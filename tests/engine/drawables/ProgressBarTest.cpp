/*
 * Drives the progress bar and its two actions through a renderer that yields no pixels to inspect,
 * so results are read from the bar's percentage, its quad and the renderer's counters. The fixture
 * builds a fresh 40 x 20 bar for each case and attaches the renderer to the director and texture
 * cache first. Time passes when step() updates the director's action manager by hand, which makes
 * the expected percentages exact to the frame. Failure paths are checked by counting captured log
 * lines.
 */
#include "engine/nodes/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrawablesTestSupport.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/core/ActionManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        m_stage.write("bar.png", 40, 20, kWhite);
        m_bar = ProgressBar::create(Sprite::create("bar.png"));
        ASSERT_NE(m_bar, nullptr);
    }

    // Advances running actions by whole frames of 1/60 s, so step(30) is half a second.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i)
            Director::getInstance()->getActionManager()->update(1.f / 60.f);
    }

    // Declared before the stage and so destroyed after it: the stage's destructor tears down
    // engine state that still points at this renderer.
    NullRenderer m_renderer;
    PictureStage m_stage{"vf_progress"};
    LogCapture m_log;
    ProgressBar* m_bar = nullptr;
};

TEST_F(ProgressBarTest, TakesTheSpriteSizeWithCentreAnchorAndStartsEmpty) {
    EXPECT_EQ(m_bar->getContentSize(), Size(40, 20));
    EXPECT_EQ(m_bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(m_bar->getPercentage(), 0.f);
    EXPECT_EQ(m_bar->getType(), ProgressBar::Type::Radial);
    EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
    EXPECT_EQ(m_log.count("null sprite"), 1u);
}

class PercentageClampTest : public ProgressBarTest,
                            public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(PercentageClampTest, KeepsThePercentageWithin0To100) {
    m_bar->setPercentage(GetParam().first);
    EXPECT_EQ(m_bar->getPercentage(), GetParam().second);
}

// NaN needs its own case because it compares false with both limits, so a clamp built on plain
// comparisons can let it through.
INSTANTIATE_TEST_SUITE_P(Values, PercentageClampTest,
                         ::testing::Values(std::pair{-5.f, 0.f}, std::pair{41.67f, 41.67f},
                                           std::pair{250.f, 100.f},
                                           std::pair{std::numeric_limits<float>::quiet_NaN(), 0.f}));

// A change rate of (1, 0) scales the width alone: 25 % of 40 is 10 units wide, while the height
// stays 20.
TEST_F(ProgressBarTest, BarFromTheLeftShowsTheLeftShareOfThePicture) {
    m_bar->setType(ProgressBar::Type::Bar);
    m_bar->setMidpoint(Vec2(0, 0));
    m_bar->setBarChangeRate(Vec2(1, 0));
    m_bar->setPercentage(25);
    m_bar->setAnchorPoint(Vec2(0, 0));
    m_renderer.beginFrame(Color4F());
    m_bar->visit(&m_renderer, AffineTransform::identity());
    m_renderer.endFrame();
    const Quad& q = m_bar->getBarQuad();
    EXPECT_EQ(q.bl.position, Vec2(0, 0));
    EXPECT_EQ(q.tr.position, Vec2(10, 20));
    // The left quarter of the picture, not the whole picture squeezed.
    EXPECT_FLOAT_EQ(q.br.u, 0.25f);
    EXPECT_EQ(m_renderer.stats().quads, 1u);
}

TEST_F(ProgressBarTest, EmptyBarDrawsNothing) {
    m_renderer.beginFrame(Color4F());
    m_bar->visit(&m_renderer, AffineTransform::identity());
    m_renderer.endFrame();
    EXPECT_EQ(m_renderer.stats().drawCalls, 0u);
}

// Halfway through the second, 20 + (80 - 20) * 0.5 gives 50.
TEST_F(ProgressBarTest, ProgressToMovesFromTheCurrentPercentage) {
    m_bar->setPercentage(20);
    Director::getInstance()->getActionManager()->addAction(ProgressTo::create(1.f, 80), m_bar, false);
    step(30);
    EXPECT_NEAR(m_bar->getPercentage(), 50.f, 0.01f);
    step(30);
    EXPECT_FLOAT_EQ(m_bar->getPercentage(), 80.f);
}

// The 70 set beforehand must not matter. Half a second is 30 frames, so the first one takes off
// 100 / 30, leaving about 96.67.
TEST_F(ProgressBarTest, ProgressFromToStartsAtItsOwnValue) {
    m_bar->setPercentage(70);
    Director::getInstance()->getActionManager()->addAction(ProgressFromTo::create(0.5f, 100, 0), m_bar,
                                                           false);
    step(1);
    EXPECT_NEAR(m_bar->getPercentage(), 100.f - 100.f / 30.f, 0.01f);
    step(29);
    EXPECT_FLOAT_EQ(m_bar->getPercentage(), 0.f);
}

// The actions last 6 frames and 10 are stepped, so a count of exactly 2 means one line per action,
// not one per frame.
TEST_F(ProgressBarTest, ProgressActionsOnAnotherNodeLogAndDoNothing) {
    Sprite* sprite = Sprite::create("bar.png");
    auto* manager = Director::getInstance()->getActionManager();
    manager->addAction(ProgressTo::create(0.1f, 50), sprite, false);
    manager->addAction(ProgressFromTo::create(0.1f, 0, 50), sprite, false);
    step(10);
    EXPECT_EQ(m_log.count("is not a ProgressBar"), 2u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0u);
}

}  // namespace
}  // namespace engine::test
