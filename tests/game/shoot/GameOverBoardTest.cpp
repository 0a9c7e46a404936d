/*
 * Drives the game-over board through a headless director with simulated time and taps, from its
 * drop into the scene to its removal after a button press. A touch-counting layer in the same
 * scene shows which taps get past the board, while a recording delegate shows what the board
 * reports and when. Most tests go through showBoard, let the entrance animation finish and only
 * then tap. Parameterized fixtures repeat the checks over screen shapes, tap points and both
 * buttons.
 */
#include "Tracking/GameOverBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "Tracking/GameOverBoardDelegate.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "game/shoot/ShootTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

// On a 4:3 screen the 560 x 400 board picture is centred at (512, 384), its lower-left corner at
// (232, 184), so its points (179, 123) and (381, 123) are these.
const engine::Vec2 kYesPoint(411.f, 307.f);
const engine::Vec2 kNoPoint(613.f, 307.f);
// By this time the entrance is over: the first test checks that the panel then rests at (0, 0) and
// the dimmer has its full opacity.
constexpr double kSettled = 1.0;

void expectNear(const engine::Vec2& actual, const engine::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

// Notes each press and whether the board was still in its parent when told.
class RecordingBoardDelegate : public GameOverBoardDelegate {
public:
    void didClickItem(int index) override {
        indices.push_back(index);
        // Reads the parent during the call, because afterwards the board is gone. The board
        // pointer must be set by the test first; while it is null, false is recorded.
        boardWasShown.push_back(board && board->getParent() != nullptr);
    }
    GameOverBoard* board = nullptr;
    std::vector<int> indices;
    std::vector<bool> boardWasShown;
};

// Puts a touch counter into the scene before any board exists. Its began() count tells whether a
// tap got past the board, or reached the scene again after the board left.
class GameOverBoardTest : public shoot_test::ShootTest {
protected:
    void SetUp() override {
        ShootTest::SetUp();
        m_below = shoot_test::TouchCountingLayer::create(10);
        m_scene->addChild(m_below);
    }
    void TearDown() override {
        // Gives back the reference taken in showBoard. Tests that create their board directly
        // leave m_board null and skip this.
        if (m_board) m_board->release();
        ShootTest::TearDown();
    }

    // Shown as both scenes do it, and kept alive so it can be inspected after it has gone.
    GameOverBoard* showBoard(GameOverBoardDelegate* delegate) {
        m_board = GameOverBoard::createone();
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_NE(m_board, nullptr);
        // Without this reference the board could be destroyed when it leaves the scene, and the
        // later checks on its parent and actions would read freed memory. m_board holds a single
        // pointer, so call showBoard once per test.
        m_board->retain();
        m_board->setLocalZOrder(3);
        m_board->setDelegate(delegate);
        m_board->showInNode(m_scene);
        return m_board;
    }

    shoot_test::TouchCountingLayer* m_below = nullptr;
    GameOverBoard* m_board = nullptr;
};

// Samples the entrance at three moments: 0.12 s, while the panel still waits; 0.42 s, when the
// dimmer is done and the panel is on its way; and the settled end.
TEST_F(GameOverBoardTest, DimsTheScreenAndDropsTheBoardInWithABounce) {
    GameOverBoard* board = showBoard(nullptr);
    EXPECT_EQ(std::string(board->getClassName()), "GameOverBoard");
    EXPECT_EQ(board->getParent(), m_scene);
    EXPECT_EQ(board->getLocalZOrder(), 3);
    ASSERT_EQ(board->getChildrenCount(), 2u);

    auto* dimmer = dynamic_cast<engine::LayerColor*>(board->getChildren()[0]);
    ASSERT_NE(dimmer, nullptr) << "the dimmer comes first";
    EXPECT_EQ(dimmer->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dimmer->getOpacity(), 0);
    EXPECT_EQ(dimmer->getContentSize(), m_director.director()->getWinSize());
    engine::Layer* panel = board->getPanel();
    ASSERT_EQ(board->getChildren()[1], panel);
    const float height = board->getContentSize().height;
    // The panel starts one full board height above its resting place, so it drops in from beyond
    // the top edge.
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0.f, height));

    m_director.runSeconds(0.12);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0.f, height)) << "waits 0.15 s before dropping";
    EXPECT_GT(dimmer->getOpacity(), 0);
    EXPECT_LT(dimmer->getOpacity(), GameOverBoard::kDimmerOpacity);

    m_director.runSeconds(0.3);
    EXPECT_EQ(dimmer->getOpacity(), GameOverBoard::kDimmerOpacity);
    // Strict bounds on both sides: the panel has left its start but has not yet arrived, 0.42 s
    // after being shown.
    EXPECT_LT(panel->getPositionY(), height);
    EXPECT_GT(panel->getPositionY(), 0.f);

    m_director.runUntil(kSettled);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(dimmer->getOpacity(), GameOverBoard::kDimmerOpacity);
}

// The picture stands at the centre of the screen and the buttons on its own points, whatever the
// screen's shape.
struct LayoutCase {
    const char* name;
    engine::Size screen;
    engine::Vec2 centre;
};
// GoogleTest finds this by its signature and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class GameOverBoardLayoutTest : public GameOverBoardTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GameOverBoardLayoutTest, PlacesTheButtonsOnTheBoardPicture) {
    // Has to come before showBoard, since the board is expected to be laid out for this screen.
    namespaceVorn::VornVisibleRect::setupVisibleRect(GetParam().screen, engine::Size(1024, 768));
    GameOverBoard* board = showBoard(nullptr);
    m_director.runUntil(kSettled);

    engine::Layer* panel = board->getPanel();
    engine::Sprite* picture = nullptr;
    // Keeps the last sprite found directly under the panel. The picture name checked below
    // confirms that it is the board picture.
    for (engine::Node* child : panel->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) picture = sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "Content/shot/gameoverbg.png");
    expectNear(picture->getPosition(), GetParam().centre);

    engine::Menu* menu = board->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), panel);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0.f, 0.f));
    struct Button {
        int tag;
        const char* file;
        engine::Vec2 onPicture;
    };
    for (const Button& button : {Button{100, "Content/shot/btn_yes.png", engine::Vec2(179.f, 123.f)},
                                 Button{101, "Content/shot/btn_no.png", engine::Vec2(381.f, 123.f)}}) {
        // The cast gives null both for an absent tag and for a child of another type, so one
        // assertion covers the two.
        auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(button.tag));
        ASSERT_NE(item, nullptr) << button.tag;
        auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->getPictureName(), button.file);
        // Compares in world space because the item and the picture have different parents. The
        // item contributes its anchor point, the picture a point measured from its lower-left
        // corner: on the 4:3 screen (179, 123) becomes (411, 307).
        expectNear(item->convertToWorldSpaceAR(engine::Vec2()),
                   picture->convertToWorldSpace(button.onPicture));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GameOverBoardLayoutTest,
    ::testing::Values(LayoutCase{"FourByThree", engine::Size(1024, 768), engine::Vec2(512, 384)},
                      LayoutCase{"Wide", engine::Size(1920, 1080), engine::Vec2(682.6667f, 512.f)}),
    [](const auto& info) { return std::string(info.param.name); });

// Taps that miss both buttons: on the dimmed screen, on the board picture, between the buttons.
class GameOverBoardMissTest : public GameOverBoardTest, public ::testing::WithParamInterface<engine::Vec2> {};

// The first tap, made before the board exists, proves that the layer below can be reached at this
// point. Otherwise a count that stays the same afterwards would prove nothing.
TEST_P(GameOverBoardMissTest, ATapOutsideTheButtonsReachesNothingBelow) {
    m_director.tap(GetParam());
    ASSERT_EQ(m_below->began(), 1) << "without the board the scene gets the tap";

    RecordingBoardDelegate delegate;
    GameOverBoard* board = showBoard(&delegate);
    delegate.board = board;
    m_director.runUntil(kSettled);
    m_director.tap(GetParam());
    EXPECT_EQ(m_below->began(), 1);
    EXPECT_TRUE(delegate.indices.empty());
    EXPECT_EQ(board->getParent(), m_scene);
}

// The board picture covers x 232..792 and y 184..584. The first two spots lie outside it, the
// third on its upper part, and (512, 307) halfway between the buttons at x 411 and 613.
INSTANTIATE_TEST_SUITE_P(Spots, GameOverBoardMissTest,
                         ::testing::Values(engine::Vec2(40.f, 40.f), engine::Vec2(1000.f, 740.f),
                                           engine::Vec2(512.f, 500.f), engine::Vec2(512.f, 307.f)));

TEST_F(GameOverBoardTest, MenusAboveTheBoardStillGetTheirTouches) {
    int pressed = 0;
    engine::MenuItem* item = engine::MenuItem::create([&pressed](engine::Ref*) { ++pressed; });
    item->setContentSize(engine::Size(100.f, 100.f));
    item->setPosition(900.f, 700.f);
    engine::Menu* bar = engine::Menu::create({item});
    bar->setPosition(0.f, 0.f);
    // Order 4 lies above the board's 3. The bar is added before the board, so it is the z-order
    // and not the order of adding that must give it the touch first.
    m_scene->addChild(bar, 4);

    showBoard(nullptr);
    m_director.runUntil(kSettled);
    m_director.tap(engine::Vec2(900.f, 700.f));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(m_below->began(), 0);
}

struct PressCase {
    const char* name;
    engine::Vec2 point;
    int index;
};
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class GameOverBoardPressTest : public GameOverBoardTest, public ::testing::WithParamInterface<PressCase> {};

// Checks the order of a press: the delegate hears of it once while the board is still in the
// scene, then the board leaves with its panel actions stopped. The second tap at the same point
// must reach the layer below and not the delegate.
TEST_P(GameOverBoardPressTest, TellsTheDelegateThenGoes) {
    RecordingBoardDelegate delegate;
    GameOverBoard* board = showBoard(&delegate);
    delegate.board = board;
    m_director.runUntil(kSettled);

    m_director.tap(GetParam().point);
    EXPECT_EQ(delegate.indices, std::vector<int>{GetParam().index});
    EXPECT_EQ(delegate.boardWasShown, std::vector<bool>{true}) << "told before the board goes";
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_FALSE(board->isRunning());
    EXPECT_EQ(board->getPanel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(m_below->began(), 0);

    // Gone with its touch handler: the scene gets taps again.
    m_director.tap(GetParam().point);
    EXPECT_EQ(m_below->began(), 1);
    EXPECT_EQ(delegate.indices.size(), 1u);
}

// The delegate is optional: a null one must not keep the board on screen or leave it swallowing
// taps.
TEST_P(GameOverBoardPressTest, WithoutADelegateThePressStillRemovesTheBoard) {
    GameOverBoard* board = showBoard(nullptr);
    m_director.runUntil(kSettled);
    m_director.tap(GetParam().point);
    EXPECT_EQ(board->getParent(), nullptr);
    m_director.tap(GetParam().point);
    EXPECT_EQ(m_below->began(), 1);
}

TEST_P(GameOverBoardPressTest, ADelegateThatDropsTheBoardItselfIsSafe) {
    // Not kept alive by the test: the board's last owner lets go inside the call.
    struct DroppingDelegate : GameOverBoardDelegate {
        void didClickItem(int index) override {
            seen = index;
            // Removes the board while its own press handler is still on the call stack, so the
            // board must survive until that handler returns.
            scene->removeChild(board);
        }
        engine::Node* scene = nullptr;
        GameOverBoard* board = nullptr;
        int seen = 0;
    } delegate;
    // Built without showBoard, whose extra reference would keep the board alive and hide the very
    // case under test.
    GameOverBoard* board = GameOverBoard::createone();
    board->setDelegate(&delegate);
    delegate.scene = m_scene;
    delegate.board = board;
    board->showInNode(m_scene);
    m_director.runUntil(kSettled);

    m_director.tap(GetParam().point);
    EXPECT_EQ(delegate.seen, GetParam().index);
    m_director.tap(GetParam().point);
    EXPECT_EQ(m_below->began(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverBoardPressTest,
                         ::testing::Values(PressCase{"Yes", kYesPoint, GameOverBoardDelegate::kItemPlayAgain},
                                           PressCase{"No", kNoPoint, GameOverBoardDelegate::kItemGoOn}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null node is refused with a log line, and the board stays without a parent.
TEST_F(GameOverBoardTest, ShowInNoNodeIsLogged) {
    GameOverBoard* board = GameOverBoard::createone();
    board->showInNode(nullptr);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("GameOverBoard::showInNode: no node"));
}

using GameOverBoardMissingPicturesTest = shoot_test::ShootTestWithoutPack;

TEST_F(GameOverBoardMissingPicturesTest, BareButtonsStillLetThePlayerOn) {
    // Only the background is supplied, so both button pictures are absent. The board must still be
    // created, with one log line for each absent picture.
    m_env.addPicture("Content/shot/gameoverbg.png");
    RecordingBoardDelegate delegate;
    GameOverBoard* board = GameOverBoard::createone();
    ASSERT_NE(board, nullptr);
    board->setDelegate(&delegate);
    board->showInNode(m_scene);
    EXPECT_EQ(m_director.countLogLines("Content/shot/btn_yes.png"), 1u);
    EXPECT_EQ(m_director.countLogLines("Content/shot/btn_no.png"), 1u);
    engine::Node* yes = board->getMenu()->getChildByTag(GameOverBoardDelegate::kItemPlayAgain);
    ASSERT_NE(yes, nullptr);
    m_director.runUntil(kSettled);

    // Takes the tap point from the item itself instead of relying on kYesPoint.
    m_director.tap(yes->convertToWorldSpaceAR(engine::Vec2()));
    EXPECT_EQ(delegate.indices, std::vector<int>{GameOverBoardDelegate::kItemPlayAgain});
}

}  // namespace
