/*
 * Plays frame animations on a sprite and checks which picture is shown after each step. The
 * fixture writes small pictures to a temporary resource root, builds animations from their file
 * names and steps the action manager directly, with no scene or main loop. Observations come from
 * the sprite's picture name and content size, and from captured log lines. The cases cover timing,
 * restoring the original picture, looping, sequences, a missing file, a target that is not a
 * sprite, and a sprite destroyed while its animation runs.
 */
#include "engine/actions/Animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawablesTestSupport.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/ActionManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/null/NullRenderer.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

// Frames of distinct sizes in a temporary resource root; actions stepped one 1/60 s frame at a time.
class AnimateTest : public ::testing::Test {
protected:
    // The renderer is set before the sprite is created from its picture. The assertion stops the
    // test there, since the other tests use m_sprite without checking it.
    void SetUp() override {
        m_stage.useRenderer(&m_renderer);
        m_stage.write("start.png", 10, 10, kWhite);
        m_stage.write("f0.png", 2, 2, kRed);
        m_stage.write("f1.png", 4, 4, kGreen);
        m_stage.write("f2.png", 6, 6, kBlue);
        m_sprite = Sprite::create("start.png");
        ASSERT_NE(m_sprite, nullptr);
    }

    // Three frames of 0.1 s each: six steps per frame.
    static Animation* threeFrames(bool restore) {
        Animation* animation = Animation::create();
        for (const char* file : {"f0.png", "f1.png", "f2.png"})
            animation->addSpriteFrameWithFileName(file);
        animation->setDelayPerUnit(0.1f);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    // The picture shown after each of `count` steps, with repeats collapsed.
    std::vector<std::string> shownOver(int count) {
        // Only neighbouring repeats are merged, so a picture that returns later is listed again.
        // Sampling happens after each step: the picture from before the first step is not listed,
        // nor is one that is replaced within a single step.
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            manager()->update(1.f / 60.f);
            if (shown.empty() || shown.back() != m_sprite->getPictureName())
                shown.push_back(m_sprite->getPictureName());
        }
        return shown;
    }

    // Members are destroyed in reverse order, so declaring the renderer before the stage keeps it
    // alive for as long as the stage that was given its address.
    NullRenderer m_renderer;
    PictureStage m_stage{"vf_animate"};
    LogCapture m_log;
    Sprite* m_sprite = nullptr;
};

TEST_F(AnimateTest, LastsFramesTimesDelayTimesLoops) {
    Animation* animation = threeFrames(false);
    animation->setLoops(2);
    // Three frames of 0.1 s, played twice.
    EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), 0.6f);
}

TEST_F(AnimateTest, ShowsEachFrameForItsDelayInOrder) {
    manager()->addAction(Animate::create(threeFrames(false)), m_sprite, false);
    std::vector<std::string> perStep;
    for (int i = 0; i < 18; ++i) {
        manager()->update(1.f / 60.f);
        perStep.push_back(m_sprite->getPictureName());
    }
    // Frame boundaries fall exactly on steps 6 and 12.
    EXPECT_EQ(perStep[0], "f0.png");
    // Index i holds the picture after step i + 1. Step 6 brings the elapsed time to 0.1 s and
    // already shows the second frame, which is why index 4 is still f0 and index 5 is f1.
    EXPECT_EQ(perStep[4], "f0.png");
    EXPECT_EQ(perStep[5], "f1.png");
    EXPECT_EQ(perStep[10], "f1.png");
    EXPECT_EQ(perStep[11], "f2.png");
    EXPECT_EQ(perStep[17], "f2.png");
    EXPECT_EQ(m_sprite->getContentSize(), Size(6, 6));
    // Step 18 reaches the full 0.3 s, so the manager has dropped the finished action by now.
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(m_sprite), 0u);
}

struct RestoreCase {
    bool restore;
    const char* finalPicture;
    Size finalSize;
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << (c.restore ? "restore" : "keep") << " -> " << c.finalPicture;
}

class AnimateRestoreTest : public AnimateTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(AnimateRestoreTest, EndsOnTheLastFrameOrPutsBackTheOriginal) {
    manager()->addAction(Animate::create(threeFrames(GetParam().restore)), m_sprite, false);
    // The animation takes 18 steps. The two extra ones show that the final picture stays after the
    // action has ended.
    std::vector<std::string> shown = shownOver(20);
    std::vector<std::string> expected{"f0.png", "f1.png", "f2.png"};
    if (GetParam().restore) expected.push_back("start.png");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(m_sprite->getPictureName(), GetParam().finalPicture);
    EXPECT_EQ(m_sprite->getContentSize(), GetParam().finalSize);
}

TEST_P(AnimateRestoreTest, StoppedEarlyRestoresOnlyWhenAsked) {
    manager()->addAction(Animate::create(threeFrames(GetParam().restore)), m_sprite, false);
    // The second frame began at step 6 and the third would begin at step 12, so the stop falls
    // while f1 is shown. Restoring then has to happen through the stop itself, since the animation
    // does not reach its end.
    shownOver(8);
    m_sprite->stopAllActions();
    EXPECT_EQ(m_sprite->getPictureName(), GetParam().restore ? "start.png" : "f1.png");
}

INSTANTIATE_TEST_SUITE_P(Restore, AnimateRestoreTest,
                         ::testing::Values(RestoreCase{false, "f2.png", Size(6, 6)},
                                           RestoreCase{true, "start.png", Size(10, 10)}));

// The picture changes every 6 steps, at 6, 12, 18, 24, 30 and 36, which gives seven entries in 40
// steps. Step 18 goes straight from f2 to f0, so the end of a loop adds no entry of its own.
TEST_F(AnimateTest, RepeatsForeverThroughAllFrames) {
    manager()->addAction(RepeatForever::create(Animate::create(threeFrames(false))), m_sprite, false);
    EXPECT_EQ(shownOver(40), (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f0.png", "f1.png",
                                                       "f2.png", "f0.png"}));
}

TEST_F(AnimateTest, PlaysInsideASequence) {
    // Two frames add 0.2 s to the 0.3 s of the first part, so the sequence ends after 30 of the 40
    // steps.
    Animation* two = Animation::create();
    two->addSpriteFrameWithFileName("f1.png");
    two->addSpriteFrameWithFileName("f2.png");
    two->setDelayPerUnit(0.1f);
    two->setRestoreOriginalFrame(true);
    manager()->addAction(Sequence::create({Animate::create(threeFrames(true)), Animate::create(two)}),
                         m_sprite, false);
    // The first part's restore and the second's first frame fall in one step; the second part then
    // restores what the first put back.
    EXPECT_EQ(shownOver(40),
              (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f1.png", "f2.png", "start.png"}));
}

TEST_F(AnimateTest, MissingFrameIsLoggedAndKeepsTheFrameBefore) {
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFileName("f0.png");
    animation->addSpriteFrameWithFileName("gone.png");
    animation->addSpriteFrameWithFileName("f2.png");
    animation->setDelayPerUnit(0.1f);
    manager()->addAction(Animate::create(animation), m_sprite, false);
    // While the missing frame has its turn the sprite keeps showing f0, so the merged list goes
    // directly to f2. The count of one below means the file is reported once and not on every step
    // it would have been shown.
    EXPECT_EQ(shownOver(18), (std::vector<std::string>{"f0.png", "f2.png"}));
    EXPECT_EQ(m_log.count("'gone.png'"), 1u);
}

// Twenty steps must give a single message, not one per step. Without an animation, create returns
// null.
TEST_F(AnimateTest, OnANodeThatIsNotASpriteLogsAndDoesNothing) {
    Node* node = Node::create();
    manager()->addAction(Animate::create(threeFrames(true)), node, false);
    for (int i = 0; i < 20; ++i)
        manager()->update(1.f / 60.f);
    EXPECT_EQ(m_log.count("is not a Sprite"), 1u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

// The long name lives on the heap, so restoring into a half-destroyed sprite would be caught.
TEST_F(AnimateTest, SpriteDyingMidAnimationIsSafe) {
    m_stage.write("a_start_picture_with_a_long_name.png", 3, 3, kWhite);
    Sprite* sprite = Sprite::create("a_start_picture_with_a_long_name.png");
    ASSERT_NE(sprite, nullptr);
    // Keeps the sprite alive when the pool is cleared below, so that it is destroyed exactly at
    // the release() that follows.
    sprite->retain();
    manager()->addAction(Animate::create(threeFrames(true)), sprite, false);
    // One step starts the animation, so there is an original picture to restore when the sprite
    // goes away.
    manager()->update(1.f / 60.f);
    AutoreleasePool::getInstance().clear();
    sprite->release();
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(sprite), 0u);
}

}  // namespace
}  // namespace engine::test
