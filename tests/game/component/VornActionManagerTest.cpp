/*
 * Checks two ready-made animations: a wobble of the node's scale and a slide in from the left. The
 * fixture puts a bare node on a running scene, and the tests let simulated time pass and read the
 * node's scale or position. The single steps of the wobble are instead driven by hand, without the
 * director's frames.
 */
#include "Component/VornActionManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

class VornActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = engine::Scene::create();
        m_director.director()->runWithScene(m_scene);
        // The scene enters the stage in this frame, so the node added next joins a running scene
        // and its actions advance.
        m_director.runFrames(1);
        m_node = engine::Node::create();
        m_scene->addChild(m_node);
    }

    vftest::HeadlessDirector m_director;
    engine::Scene* m_scene = nullptr;
    engine::Node* m_node = nullptr;
};

TEST_F(VornActionManagerTest, JellyLastsAboutHalfASecondAndEndsSlightlyNarrow) {
    engine::FiniteTimeAction* jelly = VornActionManager::getJellyAction();
    ASSERT_NE(jelly, nullptr);
    EXPECT_NEAR(jelly->getDuration(), 0.58f, 1e-5f);

    m_node->runAction(jelly);
    // Slightly more than the 0.58 s of the action, so it has ended and left the node when the
    // checks run.
    m_director.runSeconds(0.6);

    EXPECT_FLOAT_EQ(m_node->getScaleX(), 0.99f);
    EXPECT_FLOAT_EQ(m_node->getScaleY(), 1.0f);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
}

struct JellyStep {
    // The steps last 0.13, 0.11, 0.10, 0.09, 0.08 and 0.07 s; these are their running sums, ending
    // at 0.58.
    float elapsed;  // the end of a step, from the start
    float scaleX;
    float scaleY;
};

void PrintTo(const JellyStep& s, std::ostream* out) {
    *out << "at " << s.elapsed << " s";
}

class VornActionManagerJellyTest : public VornActionManagerTest,
                                   public ::testing::WithParamInterface<JellyStep> {};

TEST_P(VornActionManagerJellyTest, EachStepReachesItsTargets) {
    engine::FiniteTimeAction* jelly = VornActionManager::getJellyAction();
    // No node runs this action, so the test holds its own reference until release(). The checks
    // between are EXPECTs, which do not leave the function early and skip the release.
    jelly->retain();
    jelly->startWithTarget(m_node);
    jelly->step(0.f);
    // All the time arrives in one jump, so the steps that ended earlier must still have their
    // effect on the scale.
    jelly->step(GetParam().elapsed);

    EXPECT_NEAR(m_node->getScaleX(), GetParam().scaleX, 1e-3f);
    EXPECT_NEAR(m_node->getScaleY(), GetParam().scaleY, 1e-3f);
    jelly->release();
}

INSTANTIATE_TEST_SUITE_P(Steps, VornActionManagerJellyTest,
                         ::testing::Values(JellyStep{0.13f, 1.0f, 0.9f}, JellyStep{0.24f, 0.92f, 1.0f},
                                           JellyStep{0.34f, 1.0f, 0.96f}, JellyStep{0.43f, 0.98f, 1.0f},
                                           JellyStep{0.51f, 1.0f, 0.99f}, JellyStep{0.58f, 0.99f, 1.0f}));

TEST_F(VornActionManagerTest, LeftAppearStartsTwoWidthsLeftOfTheEdgeAndEasesBackHome) {
    m_node->setContentSize(engine::Size(100, 40));
    m_node->setPosition(300, 50);

    VornActionManager::leftAppear(m_node, 1.0f);
    // Two widths of 100 left of x = 0; the height is kept.
    EXPECT_EQ(m_node->getPosition(), engine::Vec2(-200, 50));

    m_director.runSeconds(0.5);
    // Exponential ease-out: well past half the way at half the time.
    EXPECT_GT(m_node->getPositionX(), 250.f);
    // On the usual curve 1 - 2^(-10t), half the time covers about 97% of the 500 units, which is
    // near x = 284; an even pace would be at 50.
    EXPECT_LT(m_node->getPositionX(), 300.f);

    m_director.runSeconds(0.6);
    EXPECT_NEAR(m_node->getPositionX(), 300.f, 1e-3f);
    EXPECT_EQ(m_node->getPositionY(), 50.f);
}

TEST_F(VornActionManagerTest, LeftAppearOfNoNodeIsLogged) {
    VornActionManager::leftAppear(nullptr, 1.0f);
    EXPECT_TRUE(m_director.hasLogLine("leftAppear"));
}

}  // namespace
