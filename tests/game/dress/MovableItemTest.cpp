/*
 * Drags an item with simulated fingers and checks where it ends up, which sounds run and what its
 * delegate hears. Each accepted move adds the finger's latest delta to the position, as long as
 * the centre stays within the move rectangle. Sounds go to a recording backend that can be asked
 * both what is playing now and what was ever started. The last group lays out screens of different
 * shapes and checks the rectangle an item starts with.
 */
#include "DressUp/MovableItem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "game/dress/DressTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kPicture = "Content/dress/extras/1.png";  // 32 x 32 in the test pack
constexpr const char* kSelectSound = "Sounds/6_choosed.mp3";
constexpr const char* kMovingSound = "Sounds/12_dogrunning.mp3";

class MovableItemTest : public vftest::DressTest {
protected:
    void SetUp() override {
        vftest::DressTest::SetUp();
        m_env.addPicture(kPicture);
        m_env.addSoundFiles();
        m_item = MovableItem::create(kPicture);
        m_item->setTouchable(true);
        m_item->addItemTouchDelegate(&m_delegate);
        m_item->setPosition(100, 100);
        // Replaces the rectangle taken from the screen, so the limits in these tests are plain
        // numbers: the centre may go from 0 to 200 on both axes.
        m_item->setMoveRect(engine::Rect(0, 0, 200, 200));
        m_scene->addChild(m_item);
    }

    // Counts the effects running at this moment, so it falls back to 0 after a stop. The backend's
    // count("playEffect") grows with each start and tells a restart from a sound that simply went
    // on.
    size_t playing(const char* sound) const {
        size_t count = 0;
        for (const std::string& name : m_env.audio().playingEffects())
            count += name == sound ? 1 : 0;
        return count;
    }

    vftest::RecordingItemDelegate m_delegate;
    MovableItem* m_item = nullptr;
};

TEST_F(MovableItemTest, FollowsTheFingerByEachDelta) {
    m_director.touchDown({100, 100});
    // The deltas are (30, -10) and then (10, 30), which add up to (40, 20) from the start at (100,
    // 100).
    m_director.touchMove({130, 90});
    m_director.touchMove({140, 120});
    EXPECT_EQ(m_item->getPosition(), engine::Vec2(140, 120));
    m_director.touchUp({140, 120});
    EXPECT_EQ(m_item->getPosition(), engine::Vec2(140, 120));
    EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"began 0", "moved 0", "moved 0", "ended 0"}));
}

TEST_F(MovableItemTest, RefusedMovesAreLostSoTheItemEndsOffsetFromTheFinger) {
    m_director.touchDown({100, 100});
    m_director.touchMove({150, 100});  // centre 150: moves
    m_director.touchMove({260, 100});  // centre would be 260: refused
    EXPECT_EQ(m_item->getPosition(), engine::Vec2(150, 100));
    EXPECT_TRUE(m_director.hasLogLine("out of movable range"));
    // The delta runs from the refused finger position: 200 - 260 = -60, and 150 - 60 = 90. The
    // finger is at 200 by then, so the item trails it by 110 for the rest of the drag.
    m_director.touchMove({200, 100});  // the full -60 applies
    EXPECT_EQ(m_item->getPosition(), engine::Vec2(90, 100));
    // Refused events are still reported.
    EXPECT_EQ(m_delegate.events.size(), 4u);
}

struct EdgeCase {
    const char* name;
    engine::Vec2 finger;  // from (100, 100)
    bool moves;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class MovableItemEdgeTest : public MovableItemTest, public ::testing::WithParamInterface<EdgeCase> {};

// The rule looks at the centre alone, so at x = 200 half of the 32-wide item hangs over the edge.
// Edges count as inside here, unlike the right and top edges in hit testing.
TEST_P(MovableItemEdgeTest, ACentreOnTheMoveRectEdgeStillMoves) {
    m_director.touchDown({100, 100});
    m_director.touchMove(GetParam().finger);
    EXPECT_EQ(m_item->getPosition(), GetParam().moves ? GetParam().finger : engine::Vec2(100, 100));
}

INSTANTIATE_TEST_SUITE_P(Edges, MovableItemEdgeTest,
                         ::testing::Values(EdgeCase{"rightEdge", {200, 100}, true},
                                           EdgeCase{"topEdge", {100, 200}, true},
                                           EdgeCase{"leftEdge", {0, 100}, true},
                                           EdgeCase{"bottomEdge", {100, 0}, true},
                                           EdgeCase{"upperRightCorner", {200, 200}, true},
                                           EdgeCase{"pastRight", {200.5f, 100}, false},
                                           EdgeCase{"pastBottom", {100, -0.5f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovableItemTest, ASecondFingerOnTheItemAddsItsDeltas) {
    m_director.touchDown({100, 100}, 0);
    m_director.touchMove({110, 100}, 0);
    // After the first move the item covers 94 to 126 across, so x = 112 hits it.
    m_director.touchDown({112, 100}, 1);  // lands on the moved item
    m_director.touchMove({112, 120}, 1);
    // Finger 0 was last at x = 110, so this adds 10, and finger 1 has added 20 upwards: (110 + 10,
    // 100 + 20) = (120, 120). Each finger keeps its own last position.
    m_director.touchMove({120, 100}, 0);
    EXPECT_EQ(m_item->getPosition(), engine::Vec2(120, 120));
    EXPECT_EQ(m_delegate.events,
              (std::vector<std::string>{"began 0", "moved 0", "began 1", "moved 1", "moved 0"}));
}

TEST_F(MovableItemTest, SoundsPlayWithHandlesAndStopWhenADragEnds) {
    m_item->setSelectSoundEffect(kSelectSound);
    m_item->setMovingSoundEffect(kMovingSound);
    m_director.touchDown({100, 100});
    EXPECT_EQ(playing(kSelectSound), 1u);
    EXPECT_TRUE(m_director.hasLogLine(std::string("MovableItem::touchBegan:") + kSelectSound));
    ASSERT_EQ(m_env.audio().calls("playEffect").size(), 1u);
    // The flag of a playEffect call is its loop setting; the select sound plays once.
    EXPECT_FALSE(m_env.audio().calls("playEffect")[0].flag);

    m_director.touchMove({105, 100});
    m_director.touchMove({110, 100});
    EXPECT_EQ(m_env.audio().count("playEffect", kMovingSound), 1u);  // not again while it plays
    ASSERT_EQ(m_env.audio().calls("playEffect").size(), 2u);
    EXPECT_TRUE(m_env.audio().calls("playEffect")[1].flag);  // loops by default

    m_director.touchUp({110, 100});
    EXPECT_EQ(playing(kSelectSound), 0u);
    EXPECT_EQ(playing(kMovingSound), 0u);
    // Two sounds stop, but the line is logged once per drag end, not once per sound.
    EXPECT_EQ(m_director.countLogLines("MovableItem::_stopSoundEffect"), 1u);
}

TEST_F(MovableItemTest, TheMovingSoundCanPlayOnceWithoutLooping) {
    m_item->setMovingSoundEffect(kMovingSound);
    // Has to come before the first move, since that move starts the sound with the setting in
    // force.
    m_item->setMovingSoundEffectLoop(false);
    m_director.touchDown({100, 100});
    m_director.touchMove({105, 100});
    ASSERT_EQ(m_env.audio().calls("playEffect").size(), 1u);
    EXPECT_FALSE(m_env.audio().calls("playEffect")[0].flag);
}

TEST_F(MovableItemTest, WithoutSoundNamesNothingPlays) {
    m_director.touchDown({100, 100});
    m_director.touchMove({105, 100});
    m_director.touchUp({105, 100});
    EXPECT_EQ(m_env.audio().count("playEffect"), 0u);
    // No sound was started, so there is no handle to stop, and the item does not call the backend
    // at all.
    EXPECT_EQ(m_env.audio().count("stopEffect"), 0u);
}

TEST_F(MovableItemTest, LiftingEitherFingerStopsTheMovingSoundAndTheOtherRestartsIt) {
    m_item->setMovingSoundEffect(kMovingSound);
    m_director.touchDown({100, 100}, 0);
    m_director.touchDown({105, 100}, 1);
    m_director.touchMove({110, 100}, 0);
    EXPECT_EQ(playing(kMovingSound), 1u);
    // The sound belongs to the item and not to a finger, so this lift silences it although finger
    // 0 is still down. The next move of finger 0 finds nothing playing and starts it again, which
    // makes two starts in all.
    m_director.touchUp({105, 100}, 1);
    EXPECT_EQ(playing(kMovingSound), 0u);
    m_director.touchMove({115, 100}, 0);
    EXPECT_EQ(playing(kMovingSound), 1u);
    EXPECT_EQ(m_env.audio().count("playEffect", kMovingSound), 2u);
}

TEST_F(MovableItemTest, AfterBecomingNonTouchableAnEndIsNotReportedButACancelIs) {
    m_item->setMovingSoundEffect(kMovingSound);
    m_director.touchDown({100, 100}, 0);
    // Two fingers go down while the item is touchable, so that one can end and the other be
    // cancelled after the change.
    m_director.touchDown({100, 100}, 1);
    m_director.touchMove({110, 100}, 0);
    m_item->setTouchable(false);

    m_director.touchMove({120, 100}, 0);  // ends the drag: no move, no report, the sound stops
    EXPECT_EQ(m_item->getPosition(), engine::Vec2(110, 100));
    EXPECT_EQ(playing(kMovingSound), 0u);
    m_director.touchUp({120, 100}, 0);
    m_director.touchCancel({100, 100}, 1);
    // Finger 0 leaves no "ended 0", while finger 1 still gets its cancel. A delegate that counts
    // fingers cannot expect an end for each beginning.
    EXPECT_EQ(m_delegate.events, (std::vector<std::string>{"began 0", "began 1", "moved 0", "cancel 1"}));
}

TEST_F(MovableItemTest, LeavingTheStageMidDragStopsALoopingSound) {
    m_item->setMovingSoundEffect(kMovingSound);
    m_director.touchDown({100, 100});
    m_director.touchMove({105, 100});
    ASSERT_EQ(playing(kMovingSound), 1u);
    // The scene holds the item, so it may be gone after this call; the check asks the audio
    // backend and leaves m_item alone.
    m_item->removeFromParent();
    EXPECT_EQ(playing(kMovingSound), 0u);
}

struct ScreenCase {
    const char* name;
    engine::Size frame;
    engine::Rect moveRect;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class MovableItemScreenTest : public vftest::DressTest, public ::testing::WithParamInterface<ScreenCase> {};

// The view laid out as at launch: the real design area with the no-border policy.
TEST_P(MovableItemScreenTest, StartsWithTheVisibleScreenAsItsMoveRect) {
    m_env.addPicture(kPicture);
    const engine::Size& frame = GetParam().frame;
    // Replaces the 4:3 layout made by the base SetUp(). The visible rectangle is shared static
    // state, and SetUp() sets it again before the next test.
    namespaceVorn::VornVisibleRect::setupVisibleRect(frame, engine::Size(1024, 768));
    const engine::Size real = namespaceVorn::VornVisibleRect::getRealDesignSize();
    engine::GLView* view = m_director.director()->getOpenGLView();
    view->setFrameSize(frame.width, frame.height);
    view->setDesignResolutionSize(real.width, real.height, engine::ResolutionPolicy::NoBorder);

    // Created after the view is laid out, because the item takes its move rectangle from the
    // screen as it is at creation.
    MovableItem* item = MovableItem::create(kPicture);
    ASSERT_NE(item, nullptr);
    const engine::Rect& rect = item->getMoveRect();
    const engine::Rect& expected = GetParam().moveRect;
    EXPECT_NEAR(rect.origin.x, expected.origin.x, 0.01f);
    EXPECT_NEAR(rect.origin.y, expected.origin.y, 0.01f);
    EXPECT_NEAR(rect.size.width, expected.size.width, 0.01f);
    EXPECT_NEAR(rect.size.height, expected.size.height, 0.01f);
}

// The no-border policy fills the frame and crops the design area evenly on both sides. The wide
// frame shows 1365.33 x 768 of an area 1024 high, so (1024 - 768) / 2 = 128 is cut off below. The
// narrow one shows 1024 of 1092.27 across, which leaves 34.13 on the left.
INSTANTIATE_TEST_SUITE_P(Screens, MovableItemScreenTest,
                         ::testing::Values(ScreenCase{"ipad", {2048, 1536}, {0, 0, 1024, 768}},
                                           ScreenCase{"wide", {1920, 1080}, {0, 128, 1365.33f, 768}},
                                           ScreenCase{"narrow", {1280, 1024}, {34.13f, 0, 1024, 819.2f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovableItemTest, AMissingPictureGivesNoItem) {
    EXPECT_EQ(MovableItem::create("Content/dress/extras/99.png"), nullptr);
    // The log names the picture that could not be found, so a null item can be traced to its file.
    EXPECT_TRUE(m_director.hasLogLine("Content/dress/extras/99.png"));
}

}  // namespace
