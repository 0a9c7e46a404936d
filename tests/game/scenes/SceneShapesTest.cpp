// Every scene on every screen shape from 4:3 to 21:9: what the child must see or touch lies fully on
// screen at the moments it matters.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Chase/Thief.h"
#include "Component/DogSprite.h"
#include "Component/FootPrint.h"
#include "Component/ThiefSprite.h"
#include "DressUp/ItemBase.h"
#include "Shell/GameController.h"
#include "Tracking/ShootTarget.h"
#include "engine/core/Director.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TexturePrefetcher.h"
#include "game/support/LaunchedGame.h"
#include "support/HeadlessDirector.h"

namespace {

// A screen in pixels, with a short name that becomes part of the test name.
struct Shape {
    const char* name;
    float width;
    float height;
};

const Shape kShapes[] = {
    {"4x3", 1024, 768},   {"16x10", 1280, 800}, {"16x9", 1920, 1080},
    {"20x9", 2400, 1080}, {"21x9", 2560, 1080},
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

// ScenePicturesTest.cpp has another struct of this name. Both are in unnamed namespaces, so they
// do not clash.
struct SceneCase {
    const char* name;
    std::function<void()> enter;
    // Seconds after the request at which everything that matters must be on screen.
    std::vector<double> moments;
};

// The moments of a scene must rise, since the clock only runs forward, and the first must come
// after the fade. Climb is looked at once a second because a thief counts only while it is
// climbing and high enough, which a single moment could miss.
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
};

void PrintTo(const SceneCase& scene, std::ostream* os) {
    *os << scene.name;
}

// Characters drawn as plain pictures.
constexpr const char* kCharacterPictures[] = {"Content/sleep/sleep0", "Content/Home/sleep0",
                                              "Content/dress/model"};

// The characters and what takes touches. A climbing thief counts once it can be hit: it climbs into
// view from below the wall.
bool matters(const engine::Node* node) {
    // A Thief is decided here and does not reach the tests below, so one that is too low or not
    // climbing does not count, whatever its picture.
    if (auto* thief = dynamic_cast<const Thief*>(node))
        return thief->getSatus() == kThiefStatusClimbing && thief->getPositionY() > Thief::kHittableHeight;
    if (dynamic_cast<const engine::MenuItem*>(node) || dynamic_cast<const ItemBase*>(node) ||
        dynamic_cast<const FootPrint*>(node) || dynamic_cast<const DogSprite*>(node) ||
        dynamic_cast<const ThiefSprite*>(node) || dynamic_cast<const ShootTarget*>(node))
        return true;
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite) return false;
    // Only the beginning of the name is compared, so one entry covers a whole set of frames:
    // "Content/dress/model" matches any picture whose name starts that way.
    for (const char* prefix : kCharacterPictures)
        if (sprite->getPictureName().rfind(prefix, 0) == 0) return true;
    return false;
}

// A visible node is still unseen under a hidden parent, so the flag is checked all the way up. The
// opacity is asked of the node alone. The node must not be null.
bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->getDisplayedOpacity() > 0;
}

// The node's own box, starting at (0, 0), goes through the full transform, so the position and
// scale of its parents count as well. The result is an upright rectangle even for a turned node.
engine::Rect worldRect(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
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

void collectOffScreen(const engine::Node* node, const engine::Rect& visible, std::vector<std::string>& out) {
    // Ends the whole branch: the children of a hidden or fully transparent node are not looked at.
    if (!shown(node)) return;
    if (matters(node)) {
        // For a thief only the part above the lower edge is kept. A box from y = -40 to 100 on a
        // screen starting at 0 becomes 0 to 100, so just its sides and top can fail.
        engine::Rect r = worldRect(node);
        // A thief climbs up into view from below the wall: its feet may still be under the screen.
        if (dynamic_cast<const Thief*>(node) && r.getMinY() < visible.getMinY())
            r = engine::Rect(r.getMinX(), visible.getMinY(), r.size.width, r.getMaxY() - visible.getMinY());
        // Half a unit allows for rounding in the transforms, so a node lying right on the edge
        // passes.
        constexpr float kSlack = 0.5f;
        // A box without width or height covers nothing and cannot be off screen. Its children are
        // still visited below.
        const bool flat = r.size.width <= 0.f || r.size.height <= 0.f;
        if (!flat && (r.getMinX() < visible.getMinX() - kSlack || r.getMinY() < visible.getMinY() - kSlack ||
                      r.getMaxX() > visible.getMaxX() + kSlack || r.getMaxY() > visible.getMaxY() + kSlack))
            out.push_back(describe(node, r));
    }
    for (const engine::Node* child : node->getChildren())
        collectOffScreen(child, visible, out);
}

using Param = std::tuple<Shape, SceneCase>;

class SceneShapesTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        const Shape& shape = std::get<0>(GetParam());
        ASSERT_TRUE(m_game.launch(shape.width, shape.height, 1));
    }

    // Has to come before m_director, which is initialized from it.
    vftest::LaunchedGame m_game;
    vftest::HeadlessDirector& m_director = m_game.director();
};

TEST_P(SceneShapesTest, CharactersAndWhatTakesTouchesLieOnScreen) {
    const SceneCase& scene = std::get<1>(GetParam());
    engine::Director* director = m_director.director();
    // Uses the visible part of the design area in world coordinates, the same space worldRect
    // gives. It is known once SetUp has launched the game.
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    scene.enter();
    // Moments count from the request, not from the launch: with the clock at 3 s, the moment 2.0
    // is reached at 5 s.
    const double start = m_director.seconds();
    for (double moment : scene.moments) {
        m_director.runUntil(start + moment);
        engine::Scene* running = director->getRunningScene();
        // While a fade lasts, the running scene is the transition itself. Positions would then be
        // judged too early, so the test ends here and leaves the later moments out.
        ASSERT_EQ(dynamic_cast<engine::TransitionFade*>(running), nullptr) << "still fading at " << moment;
        std::vector<std::string> off;
        collectOffScreen(running, visible, off);
        std::string list;
        for (const std::string& line : off)
            list += "\n  " + line;
        // This does not end the test, so one run reports the offenders of all the moments that are
        // reached.
        EXPECT_TRUE(off.empty()) << "at " << moment << " s, off the visible " << describe(running, visible)
                                 << ":" << list;
    }
}

// Five shapes by seven scenes give 35 tests, with names such as "4x3_Home".
INSTANTIATE_TEST_SUITE_P(ShapesByScenes, SceneShapesTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kScenes)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
