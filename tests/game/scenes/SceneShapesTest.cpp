// Every scene on every screen shape from square to 21:9 and on a portrait screen, with and without
// cutouts on the short edges: what the child must see lies fully on screen, and what the child touches
// or reads as the game's status lies clear of the cutouts too, at the moments it matters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Chase/Thief.h"
#include "Component/DogSprite.h"
#include "Component/FootPrint.h"
#include "Component/ThiefSprite.h"
#include "DressUp/DressUpLayer.h"
#include "DressUp/ItemBase.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Tracking/ShootTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TexturePrefetcher.h"
#include "game/support/LaunchedGame.h"
#include "game/support/ScreenShapes.h"
#include "support/HeadlessDirector.h"

namespace {

using Shape = vftest::ScreenShape;
using vftest::kScreenShapes;
using vftest::worldRect;

// A phone's camera cutout and rounded corners sit on its short edges.
struct Cutouts {
    const char* name;
    int inset;
    int otherInset;
};

const Cutouts kCutouts[] = {{"NoCutout", 0, 0}, {"Cutouts", 100, 60}};

void PrintTo(const Cutouts& cutouts, std::ostream* os) {
    *os << cutouts.name;
}

struct SceneCase {
    const char* name;
    std::function<void()> enter;
    // Seconds after the request at which everything that matters must be on screen.
    std::vector<double> moments;
    // What the child does right after the first moment, if anything.
    std::function<void()> act = nullptr;
};

// Next on the dress-up stage: the scene turns into the finish page.
void pressDressUpNext() {
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        auto* dress = dynamic_cast<DressUpLayer*>(child);
        if (!dress) continue;
        dress->getButtonsLayer()->getNextButton()->activate();
        EXPECT_EQ(dress->getBackground()->getPictureName(), "Content/finishpage/bg_over.jpg");
        return;
    }
    ADD_FAILURE() << "no dress-up stage to press next on";
}

const SceneCase kScenes[] = {
    {"Home", [] { GameController::getInstance()->enterHomeScene(); }, {2.0}},
    {"Sleep", [] { GameController::getInstance()->enterSleepScene(); }, {2.0, 7.0}},
    {"Track", [] { GameController::getInstance()->enterTrackScene(); }, {4.0, 13.0}},
    {"Shoot", [] { GameController::getInstance()->enterShootScene(); }, {6.0, 12.0, 18.0}},
    {"Climb",
     [] { GameController::getInstance()->enterClimbScene(); },
     {7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0}},
    {"Race", [] { GameController::getInstance()->enterRaceScene(); }, {6.0, 12.0}},
    {"DressUp", [] { GameController::getInstance()->enterDressScene(); }, {3.0}},
    {"FinishPage",
     [] { GameController::getInstance()->enterDressScene(); },
     {3.0, 4.0, 6.0},
     pressDressUpNext},
};

void PrintTo(const SceneCase& scene, std::ostream* os) {
    *os << scene.name;
}

// Characters drawn as plain pictures.
constexpr const char* kCharacterPictures[] = {"Content/sleep/sleep0", "Content/Home/sleep0",
                                              "Content/dress/model"};
// Status displays: the time bars and the race's energy bar, with the stars and the score they carry.
constexpr const char* kStatusPictures[] = {"Content/FindDeer/time_1.png", "Content/shot/time_1.png",
                                           "Content/run/progress_1.png"};

// Where a node must lie: on screen (characters, what the child plays with, captions), or clear of the
// cutouts too (buttons and status displays, children included).
enum class Keep { Anywhere, OnScreen, InSafeArea };

bool pictureStartsWith(const engine::Node* node, const char* prefix) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getPictureName().rfind(prefix, 0) == 0;
}

// A climbing thief counts once it can be hit: it climbs into view from below the wall.
Keep keepOf(const engine::Node* node) {
    if (auto* thief = dynamic_cast<const Thief*>(node))
        return thief->getSatus() == kThiefStatusClimbing && thief->getPositionY() > Thief::kHittableHeight
                   ? Keep::OnScreen
                   : Keep::Anywhere;
    if (dynamic_cast<const engine::MenuItem*>(node)) return Keep::InSafeArea;
    for (const char* picture : kStatusPictures)
        if (pictureStartsWith(node, picture)) return Keep::InSafeArea;
    if (dynamic_cast<const ItemBase*>(node) || dynamic_cast<const FootPrint*>(node) ||
        dynamic_cast<const DogSprite*>(node) || dynamic_cast<const ThiefSprite*>(node) ||
        dynamic_cast<const ShootTarget*>(node) || dynamic_cast<const engine::Label*>(node))
        return Keep::OnScreen;
    for (const char* prefix : kCharacterPictures)
        if (pictureStartsWith(node, prefix)) return Keep::OnScreen;
    return Keep::Anywhere;
}

// A visible node is still unseen under a hidden parent, so the flag is checked all the way up. The
// opacity is asked of the node alone. The node must not be null.
bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->getDisplayedOpacity() > 0;
}

// A node with what it carries, as the child sees it.
engine::Rect withShownChildren(const engine::Node* node) {
    engine::Rect r = worldRect(node);
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible() || child->getContentSize().width <= 0.f) continue;
        const engine::Rect c = withShownChildren(child);
        const float left = std::min(r.getMinX(), c.getMinX());
        const float bottom = std::min(r.getMinY(), c.getMinY());
        r = engine::Rect(left, bottom, std::max(r.getMaxX(), c.getMaxX()) - left,
                         std::max(r.getMaxY(), c.getMaxY()) - bottom);
    }
    return r;
}

bool outside(const engine::Rect& r, const engine::Rect& area) {
    constexpr float kSlack = 0.5f;
    const bool flat = r.size.width <= 0.f || r.size.height <= 0.f;
    return !flat && (r.getMinX() < area.getMinX() - kSlack || r.getMinY() < area.getMinY() - kSlack ||
                     r.getMaxX() > area.getMaxX() + kSlack || r.getMaxY() > area.getMaxY() + kSlack);
}

// Takes the rectangle from the caller, so the message shows the box that was really compared, with
// a thief's feet already cut off.
std::string describe(const engine::Node* node, const engine::Rect& r) {
    std::string text = node->getClassName();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        text += " '" + sprite->getPictureName() + "'";
    text += " tag " + std::to_string(node->getTag()) + " at (" + std::to_string(r.getMinX()) + ", " +
            std::to_string(r.getMinY()) + ")-(" + std::to_string(r.getMaxX()) + ", " +
            std::to_string(r.getMaxY()) + ")";
    return text;
}

struct Areas {
    engine::Rect visible;
    engine::Rect safe;
};

void collectMisplaced(const engine::Node* node, const Areas& areas, std::vector<std::string>& out) {
    if (!shown(node)) return;
    const Keep keep = keepOf(node);
    if (keep == Keep::OnScreen) {
        engine::Rect r = worldRect(node);
        const engine::Rect& visible = areas.visible;
        // A thief climbs up into view from below the wall: its feet may still be under the screen.
        if (dynamic_cast<const Thief*>(node) && r.getMinY() < visible.getMinY())
            r = engine::Rect(r.getMinX(), visible.getMinY(), r.size.width, r.getMaxY() - visible.getMinY());
        if (outside(r, visible)) out.push_back("off screen: " + describe(node, r));
    } else if (keep == Keep::InSafeArea) {
        // A status display counts with what it carries; a button by itself (its pictures are its own).
        const engine::Rect r =
            dynamic_cast<const engine::MenuItem*>(node) ? worldRect(node) : withShownChildren(node);
        if (outside(r, areas.safe)) out.push_back("outside the safe area: " + describe(node, r));
    }
    for (const engine::Node* child : node->getChildren())
        collectMisplaced(child, areas, out);
}

using Param = std::tuple<Shape, SceneCase, Cutouts>;

class SceneShapesTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const Shape& shape = std::get<0>(GetParam());
        ASSERT_TRUE(m_game.launch(shape.width, shape.height, 1));
        // Landscape: left and right; portrait: top and bottom. Scenes built from now on keep clear.
        const Cutouts& cutouts = std::get<2>(GetParam());
        if (shape.width >= shape.height)
            engine::Application::getInstance()->setSafeAreaInsets(cutouts.inset, 0, cutouts.otherInset, 0);
        else
            engine::Application::getInstance()->setSafeAreaInsets(0, cutouts.inset, 0, cutouts.otherInset);
    }

    vftest::LaunchedGame m_game;
    vftest::HeadlessDirector& m_director = m_game.director();
};

TEST_P(SceneShapesTest, CharactersOnScreenAndControlsInTheSafeArea) {
    const SceneCase& scene = std::get<1>(GetParam());
    engine::Director* director = m_director.director();
    const Areas areas{engine::Rect(director->getVisibleOrigin(), director->getVisibleSize()),
                      director->getOpenGLView()->getSafeArea()};
    scene.enter();
    const double start = m_director.seconds();
    for (double moment : scene.moments) {
        m_director.runUntil(start + moment);
        engine::Scene* running = director->getRunningScene();
        ASSERT_EQ(dynamic_cast<engine::TransitionFade*>(running), nullptr) << "still fading at " << moment;
        // Shown whole: a portrait screen shows the scene between bars, never cut.
        EXPECT_EQ(director->currentFit().visibleArea, areas.visible) << "at " << moment;
        std::vector<std::string> off;
        collectMisplaced(running, areas, off);
        std::string list;
        for (const std::string& line : off)
            list += "\n  " + line;
        EXPECT_TRUE(off.empty()) << "at " << moment << " s, visible " << describe(running, areas.visible)
                                 << ", safe " << describe(running, areas.safe) << ":" << list;
        if (scene.act && moment == scene.moments.front()) scene.act();
    }
}

class WakeUpBubbleTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { ASSERT_TRUE(m_game.launch(GetParam().width, GetParam().height, 1)); }

    vftest::LaunchedGame m_game;
    vftest::HeadlessDirector& m_director = m_game.director();
};

const engine::Sprite* findNotice(const engine::Node* node) {
    if (pictureStartsWith(node, "Content/sleep/notice_")) return static_cast<const engine::Sprite*>(node);
    for (const engine::Node* child : node->getChildren())
        if (const engine::Sprite* notice = findNotice(child)) return notice;
    return nullptr;
}

// The zoom into the room crops it on purpose; once the room is back at rest, the bubble the child
// reads lies whole on screen through every beat of its pulse, until the scene moves on.
TEST_P(WakeUpBubbleTest, WholeOnScreenOnceTheRoomIsAtRest) {
    engine::Director* director = m_director.director();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    GameController::getInstance()->enterSleepScene();
    const double start = m_director.seconds();
    const engine::Sprite* notice = nullptr;
    while (m_director.seconds() < start + 12.0) {
        m_director.runFrames(1);
        notice = findNotice(director->getRunningScene());
        if (notice && notice->getPictureName() == "Content/sleep/notice_2.png") break;
    }
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->getPictureName(), "Content/sleep/notice_2.png");
    const double rest = m_director.seconds();
    while (m_director.seconds() < rest + 1.4) {
        const engine::Rect r = worldRect(notice);
        ASSERT_FALSE(outside(r, visible)) << "at " << m_director.seconds() - rest << " s of rest, "
                                          << describe(notice, r) << " against " << describe(notice, visible);
        m_director.runFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WakeUpBubbleTest, ::testing::ValuesIn(kScreenShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(ShapesByScenes, SceneShapesTest,
                         ::testing::Combine(::testing::ValuesIn(kScreenShapes), ::testing::ValuesIn(kScenes),
                                            ::testing::ValuesIn(kCutouts)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name + "_" + std::get<2>(info.param).name;
                         });

}  // namespace
