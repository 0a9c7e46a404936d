// The chase games on every screen shape from square to 21:9: the race dog's highest jump clears the
// energy bar, the stars and the score; a climbing thief is as long in sight and within reach as on 4:3.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Chase/Thief.h"
#include "Component/DogSprite.h"
#include "Shell/GameController.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/support/LaunchedGame.h"
#include "game/support/ScreenShapes.h"
#include "support/HeadlessDirector.h"

namespace {

using Shape = vftest::ScreenShape;
using vftest::kScreenShapes;
using vftest::worldRect;

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return info.param.name;
}

template <typename T>
void collect(engine::Node* node, std::vector<T*>& out) {
    if (auto* match = dynamic_cast<T*>(node)) out.push_back(match);
    for (engine::Node* child : node->getChildren())
        collect(child, out);
}

template <typename T>
std::vector<T*> findAll(engine::Node* root) {
    std::vector<T*> out;
    collect(root, out);
    return out;
}

class ShapeTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { ASSERT_TRUE(m_game.launch(GetParam().width, GetParam().height, 1)); }

    engine::Scene* running() { return m_director.director()->getRunningScene(); }

    vftest::LaunchedGame m_game;
    vftest::HeadlessDirector& m_director = m_game.director();
};

// The energy bar's frame and everything it carries: the stars and the score.
std::vector<engine::Node*> statusNodes(engine::Node* scene) {
    for (engine::Sprite* sprite : findAll<engine::Sprite>(scene)) {
        if (sprite->getPictureName() != "Content/run/progress_1.png") continue;
        std::vector<engine::Node*> nodes{sprite};
        for (engine::Node* child : sprite->getChildren())
            nodes.push_back(child);
        return nodes;
    }
    return {};
}

using RaceJumpTest = ShapeTest;

TEST_P(RaceJumpTest, HighestJumpClearsTheEnergyBarStarsAndScore) {
    GameController::getInstance()->enterRaceScene();
    m_director.runSeconds(3.0);
    const std::vector<DogSprite*> dogs = findAll<DogSprite>(running());
    ASSERT_EQ(dogs.size(), 1u);
    DogSprite* dog = dogs[0];
    ASSERT_FALSE(dog->getIsDead()) << "the main thief has run in, the dog is active";
    std::vector<engine::Node*> status = statusNodes(running());
    ASSERT_GE(status.size(), 7u) << "the frame, five stars and the score";
    for (engine::Label* label : findAll<engine::Label>(running()))
        label->setString("5");  // the score at its widest

    float statusBottom = 1e9f;
    float statusTop = -1e9f;
    for (const engine::Node* node : status) {
        statusBottom = std::min(statusBottom, worldRect(node).getMinY());
        statusTop = std::max(statusTop, worldRect(node).getMaxY());
    }
    const engine::Rect visible(m_director.director()->getVisibleOrigin(),
                               m_director.director()->getVisibleSize());
    EXPECT_GE(statusBottom, visible.getMinY());
    EXPECT_LE(statusTop, visible.getMaxY());

    const float runBottom = worldRect(dog).getMinY();
    dog->touchDidBegan();
    float highest = -1e9f;
    for (int frame = 0; frame < 50; ++frame) {
        m_director.runFrames(1);
        highest = std::max(highest, worldRect(dog).getMaxY());
    }
    // Either above the dog's highest reach or below its feet: the dog never passes behind them.
    const bool above = statusBottom > highest;
    const bool below = statusTop < runBottom;
    EXPECT_TRUE(above || below) << "the dog reaches " << highest << " from " << runBottom
                                << "; the bar, stars and score span " << statusBottom << " to " << statusTop;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RaceJumpTest, ::testing::ValuesIn(kScreenShapes), shapeName);

// Frames from a climbing thief's arrival: until its top comes on screen, until a tap on it counts,
// and until it escapes.
struct ClimbTimes {
    int shown = -1;
    int hittable = -1;
    int escaped = -1;
};

class ClimbTimesTest : public ShapeTest {
protected:
    ClimbTimes measure() {
        GameController::getInstance()->enterClimbScene();
        ClimbTimes times;
        Thief* thief = nullptr;
        const engine::Rect visible(m_director.director()->getVisibleOrigin(),
                                   m_director.director()->getVisibleSize());
        for (int frame = 0; frame < 60 * 12 && times.escaped < 0; ++frame) {
            m_director.runFrames(1);
            if (!thief) {
                const std::vector<Thief*> thieves = findAll<Thief>(running());
                if (thieves.empty()) continue;
                thief = thieves[0];
                thief->retain();
                frame = 0;
            }
            if (times.shown < 0 && worldRect(thief).getMaxY() > visible.getMinY()) times.shown = frame;
            // A first hit only counts and sounds; it neither knocks the thief back nor slows it.
            if (times.hittable < 0) {
                thief->onHit();
                if (thief->getHitCount() == 1) times.hittable = frame;
            }
            if (thief->getSatus() == kThiefStatusEscaped) times.escaped = frame;
        }
        if (thief) thief->release();
        return times;
    }
};

TEST_P(ClimbTimesTest, ThiefIsInSightAndWithinReachAsLongAsOnFourByThree) {
    const ClimbTimes times = measure();
    ASSERT_GE(times.shown, 0);
    ASSERT_GT(times.hittable, times.shown);
    ASSERT_GT(times.escaped, times.hittable);
    // On 4:3: 250 units at 3 a frame before it can be hit, 500 more before it escapes.
    constexpr double kShownBeforeHittable = 250.0 / 3.0;
    constexpr double kHittable = 500.0 / 3.0;
    const double before = times.hittable - times.shown;
    const double within = times.escaped - times.hittable;
    EXPECT_NEAR(before, kShownBeforeHittable, kShownBeforeHittable * 0.1)
        << "frames in sight before a tap counts";
    EXPECT_NEAR(within, kHittable, kHittable * 0.1) << "frames a tap counts";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClimbTimesTest, ::testing::ValuesIn(kScreenShapes), shapeName);

}  // namespace
