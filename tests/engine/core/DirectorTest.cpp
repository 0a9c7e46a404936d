/*
 * Drives the director frame by frame without a window and compares the order of events with an
 * expected journal. Scenes, input layers, timers and actions can append to one list of strings, so
 * a single comparison covers both what happened and in which order. Drawing is observed through a
 * renderer that counts frames and keeps the viewport, design area and scissors. Requests such as
 * replaceScene or queueTouch wait for a frame, so a test makes its requests first, then calls
 * runFrames or advance, and then looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Clock.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"
#include "support/RecordingNode.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Director;
using engine::Scene;
using engine::Vec2;
using vftest::Recording;
using Journal = std::vector<std::string>;

// A layer that writes its touches and keys into the journal.
class InputLayer : public engine::Layer {
public:
    // The layer comes back autoreleased, so the caller must add it to a parent before the pool
    // drains. It keeps a reference to the journal, which has to outlive it.
    static InputLayer* create(Journal& journal) {
        auto* layer = new InputLayer(journal);
        layer->init();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch* touch) override {
        m_journal.push_back("began " + std::to_string(touch->getId()));
        lastLocation = touch->getLocation();
        return true;
    }
    void onTouchEnded(engine::Touch* touch) override {
        m_journal.push_back("ended " + std::to_string(touch->getId()));
    }
    void onKeyBack() override { m_journal.push_back("back"); }
    Vec2 lastLocation;

private:
    explicit InputLayer(Journal& journal) : m_journal(journal) {}
    Journal& m_journal;
};

class DirectorTest : public testing::Test {
protected:
    // Puts a scene on the stage and leaves an empty journal. The frame is needed because a
    // replacement waits for the next one; it also means that the frame counters have already
    // moved, so tests compare against a value taken afterwards. Clearing drops the enter entries,
    // and the first draw if a renderer is set.
    Scene* startScene(const std::string& name) {
        auto* scene = Recording<Scene>::create(name, journal);
        director->replaceScene(scene);
        headless.runFrames(1);
        journal.clear();
        return scene;
    }
    Journal journal;  // before the fixture: scenes still write into it while it resets
    vftest::HeadlessDirector headless;
    // Must follow headless, since members are initialised in the order they are declared.
    Director* director = headless.director();
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    auto* first = Recording<Scene>::create("first", journal);
    director->replaceScene(first);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    headless.runFrames(1);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(journal, (Journal{"first.onEnter", "first.onEnterTransitionDidFinish"}));

    journal.clear();
    first->retain();  // to watch it after the director lets go
    auto* second = Recording<Scene>::create("second", journal);
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(journal.empty());
    headless.runFrames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(journal, (Journal{"first.onExit", "first.cleanup", "second.onEnter",
                                "second.onEnterTransitionDidFinish"}));
    EXPECT_FALSE(first->isRunning());
    // The reference left is the one taken above, so the director and the pool hold none.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
}

TEST_F(DirectorTest, TheLastReplacementBeforeAFrameWinsAndTheOthersNeverEnter) {
    // This scene leaves no trace in the journal, not even an exit or cleanup, since it never
    // entered.
    director->replaceScene(Recording<Scene>::create("skipped", journal));
    director->replaceScene(Recording<Scene>::create("kept", journal));
    headless.runFrames(1);
    EXPECT_EQ(journal, (Journal{"kept.onEnter", "kept.onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, NullOrRunningSceneIsLoggedAndIgnored) {
    Scene* scene = startScene("s");
    director->replaceScene(nullptr);
    director->replaceScene(scene);
    headless.runFrames(1);
    EXPECT_TRUE(headless.hasLogLine("Director::replaceScene: scene is null"));
    EXPECT_TRUE(headless.hasLogLine("is already running"));
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DirectorTest, AFrameDeliversInputThenStepsActionsThenUpdatesThenTimersThenDraws) {
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    auto* scene = Recording<Scene>::create("scene", journal);
    scene->addChild(InputLayer::create(journal));
    director->replaceScene(scene);
    headless.runFrames(1);
    // Drops the entries of the first frame, so that the journal holds exactly one frame's events.
    journal.clear();

    struct Updater : engine::Node {
        Journal* journal = nullptr;
        void update(float) override { journal->push_back("update"); }
    };
    auto* updater = new Updater;
    updater->journal = &journal;
    scene->addChild(updater);
    updater->release();
    // The update, timer, action and input are set up in a different order from the one they must
    // run in, so the expected journal can only come from the phases of the frame.
    updater->scheduleUpdate();
    scene->schedule([&](float) { journal.push_back("timer"); }, "t");
    scene->runAction(engine::CallFunc::create([&] { journal.push_back("action"); }));
    headless.queueTouch(engine::TouchPhase::Began, 3, Vec2(10, 10));
    headless.queueBack();
    headless.runFrames(1);
    EXPECT_EQ(journal, (Journal{"began 3", "back", "action", "update", "timer", "scene.draw"}));
}

TEST_F(DirectorTest, PauseFreezesTimersAndActionsButKeepsDrawing) {
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = startScene("scene");
    auto* mover = engine::Node::create();
    scene->addChild(mover);
    mover->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    int ticks = 0;
    mover->schedule([&](float) { ++ticks; }, "tick");
    headless.runFrames(10);
    ASSERT_EQ(ticks, 10);
    // A frame is 1/60 s, so 60 units in one second make 1 unit a frame and 10 after ten frames.
    const float x = mover->getPositionX();
    EXPECT_NEAR(x, 10.f, 1e-3f);

    director->pause();
    const int drawn = renderer.framesBegun();
    headless.runFrames(30);
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(mover->getPositionX(), x);
    EXPECT_EQ(renderer.framesBegun(), drawn + 30);
    EXPECT_EQ(renderer.framesEnded(), renderer.framesBegun());

    director->resume();
    headless.runFrames(5);
    // The 30 paused frames are not made up for: ten ticks before the pause and five after it.
    EXPECT_EQ(ticks, 15);
    EXPECT_NEAR(mover->getPositionX(), 15.f, 1e-3f);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingUntilRestarted) {
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = startScene("scene");
    auto* input = InputLayer::create(journal);
    scene->addChild(input);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    const int drawn = renderer.framesBegun();
    const uint64_t frames = director->getTotalFrames();

    director->stopAnimation();
    // Neither the replacement nor the key may reach the journal while the loop is stopped.
    director->replaceScene(Recording<Scene>::create("next", journal));
    headless.queueBack();
    headless.runFrames(20);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(renderer.framesBegun(), drawn);
    EXPECT_EQ(director->getTotalFrames(), frames);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(journal.empty());

    director->startAnimation();
    headless.runFrames(1);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_EQ(renderer.framesBegun(), drawn + 1);
    // One frame after the restart the waiting replacement is carried out. Only the address of the
    // old scene is compared, because the director no longer holds it.
    EXPECT_EQ(director->getRunningScene()->getClassName(), std::string("Scene"));
    EXPECT_NE(director->getRunningScene(), scene);
}

// advance(n) as a paced host calls it: n steps of timers and actions, then one draw.
struct AdvanceCase {
    const char* name;
    int steps;
    bool stopOnFirstStep;  // the first step stops the frame loop (an ad shows)
    // Expected timer calls, which is also the expected rise in total frames, and expected draws.
    int ticks, drawn;
};
void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectorAdvance : public DirectorTest, public testing::WithParamInterface<AdvanceCase> {};

TEST_P(DirectorAdvance, StepsThenDrawsOnce) {
    const AdvanceCase& c = GetParam();
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = startScene("scene");
    int ticks = 0;
    scene->schedule(
        [&](float) {
            // Stops the loop from inside a step, so advance() has to notice it before the next
            // one: of 4 steps only 1 runs, and the single draw still takes place.
            if (++ticks == 1 && c.stopOnFirstStep) director->stopAnimation();
        },
        "tick");
    const int drawn = renderer.framesBegun();
    const uint64_t frames = director->getTotalFrames();
    // Called directly instead of through runFrames, because the number of steps for one draw is
    // what varies. With 0 steps no timer runs and the frame count stays, yet the scene is drawn
    // once.
    director->advance(c.steps);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(director->getTotalFrames(), frames + static_cast<uint64_t>(c.ticks));
    EXPECT_EQ(renderer.framesBegun(), drawn + c.drawn);
    EXPECT_EQ(renderer.framesEnded(), renderer.framesBegun());
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorAdvance,
                         testing::Values(AdvanceCase{"OneStep", 1, false, 1, 1},
                                         AdvanceCase{"ThreeStepsOneDraw", 3, false, 3, 1},
                                         AdvanceCase{"NoStepDueDrawsTheSameFrame", 0, false, 0, 1},
                                         AdvanceCase{"AStoppedLoopDropsTheRestButDraws", 4, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, AResizedScreenShowsTheRunningSceneWholeInsideBarsUntilANewLayout) {
    engine::GLView view;
    director->setOpenGLView(&view);
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = startScene("old");
    auto* input = InputLayer::create(journal);
    scene->addChild(input);

    // The frame grows but the design resolution stays 1024 by 768, so the scale is the smaller of
    // 1600 / 1024 and 900 / 768, which is 1.171875. The frame is then 1365.333 units wide, 341.333
    // more than the scene, and half of that lies left of x 0.
    view.resizeFrame(1600, 900);
    // 200 pixels / 1.171875 is 170.667 units, the width of the left bar, so the touch lands on x
    // 0.
    director->queueTouch(engine::TouchPhase::Began, 1, 200, 0);  // the top-left corner of the scene
    headless.runFrames(1);
    EXPECT_EQ(renderer.viewportWidth(), 1600);
    EXPECT_EQ(renderer.viewportHeight(), 900);
    EXPECT_NEAR(renderer.designArea().origin.x, -170.667f, 1e-3f);
    EXPECT_NEAR(renderer.designArea().size.width, 1365.333f, 1e-3f);
    ASSERT_EQ(renderer.scissorsPushed().size(), 1u);
    EXPECT_EQ(renderer.scissorsPushed()[0], engine::Rect(0, 0, 1024, 768));
    // A scissor that was pushed but not popped would go on clipping later drawing.
    EXPECT_EQ(renderer.scissorDepth(), 0);
    EXPECT_EQ(director->currentFit().visibleArea, engine::Rect(0, 0, 1024, 768));
    EXPECT_NEAR(input->lastLocation.x, 0.f, 1e-3f);
    EXPECT_NEAR(input->lastLocation.y, 768.f, 1e-3f);

    // A scene built for the new layout fills the frame again.
    view.setDesignResolutionSize(1365.3334f, 768, engine::ResolutionPolicy::NoBorder);
    director->replaceScene(Recording<Scene>::create("new", journal));
    headless.runFrames(1);
    EXPECT_EQ(renderer.designArea(), engine::Rect(0, 0, 1365.3334f, 768));
    // The list still holds only the entry from the old scene: a layout that matches the view needs
    // no clipping.
    EXPECT_EQ(renderer.scissorsPushed().size(), 1u);
    EXPECT_EQ(director->getRunningScene()->getLayoutSize(), engine::Size(1365.3334f, 768));
}

TEST_F(DirectorTest, ScreenTouchesAreConvertedThroughTheView) {
    engine::GLView view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::NoBorder);
    director->setOpenGLView(&view);
    Scene* scene = startScene("scene");
    auto* input = InputLayer::create(journal);
    scene->addChild(input);
    // The scale is 1920 / 1024 = 1.875, so 1080 pixels show 576 of the 768 units and 96 are cut at
    // each end. The middle of the top edge is therefore (512, 96 + 576).
    director->queueTouch(engine::TouchPhase::Began, 1, 960, 0);
    headless.runFrames(1);
    EXPECT_NEAR(input->lastLocation.x, 512.f, 1e-3f);
    EXPECT_NEAR(input->lastLocation.y, 672.f, 1e-3f);
}

TEST_F(DirectorTest, DrawingUsesTheFramePixelsAndTheVisibleDesignArea) {
    engine::GLView view;
    view.setFrameSize(1280, 800);
    view.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::NoBorder);
    director->setOpenGLView(&view);
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    headless.runFrames(1);  // no scene yet: the frame is still cleared
    EXPECT_EQ(renderer.framesBegun(), 1);
    EXPECT_EQ(renderer.viewportWidth(), 1280);
    EXPECT_EQ(renderer.viewportHeight(), 800);
    // 1280 / 1024 gives a scale of 1.25; 800 / 1.25 = 640 units are visible and the other 128 are
    // split into 64 below and 64 above.
    EXPECT_EQ(renderer.designArea(), engine::Rect(0, 64, 1024, 640));
    EXPECT_EQ(director->getWinSize(), engine::Size(1024, 768));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 64));
}

TEST_F(DirectorTest, EndDuringAFrameCleansTheSceneUpWhenTheFrameIsOver) {
    vftest::RecordingRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = startScene("scene");
    scene->scheduleOnce(
        [&](float) {
            director->end();
            // Written after end() has returned, which shows that end() itself leaves the scene
            // running: it is still drawn, and exits after the draw.
            journal.push_back("ended");
        },
        0.f, "quit");
    headless.runFrames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(journal, (Journal{"ended", "scene.draw", "scene.onExit", "scene.cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    const uint64_t frames = director->getTotalFrames();
    headless.runFrames(3);
    EXPECT_EQ(director->getTotalFrames(), frames);
}

TEST_F(DirectorTest, ResetTakesTheSceneOffTheStageAndDropsEverything) {
    Scene* scene = startScene("scene");
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->pause();
    director->queueKey(engine::KeyCode::Back);
    director->reset();
    EXPECT_EQ(journal, (Journal{"scene.onExit", "scene.cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getTotalFrames(), 0u);
    headless.runFrames(2);
    // The pause is gone by now, so a zero here means that the timer itself was dropped.
    EXPECT_EQ(ticks, 0);
}

}  // namespace

namespace {

TEST_F(DirectorTest, TheHeadlessFixtureRunsTimedStepsOnTheirFrameAndKeepsTheClockInStep) {
    Scene* scene = startScene("scene");
    scene->addChild(InputLayer::create(journal));
    const auto micros = [] {
        const engine::WallTime t = engine::Clock::now();
        return t.seconds * 1000000 + t.microseconds;
    };
    const int64_t startMicros = micros();
    const int64_t startFrame = headless.frames();
    std::vector<int64_t> seen;
    // Registered first but due last: the steps must run by their time, so frame 15 (0.25 x 60) is
    // seen before frame 30 (0.5 x 60).
    headless.at(0.5, [&] { seen.push_back(headless.frames()); });
    headless.at(0.25, [&] { headless.queueTouch(engine::TouchPhase::Began, 7, Vec2(1, 1)); });
    headless.at(0.25, [&] { seen.push_back(headless.frames()); });
    headless.runUntil(1.0);
    EXPECT_EQ(seen, (std::vector<int64_t>{15, 30}));
    EXPECT_EQ(journal, Journal{"began 7"});
    EXPECT_EQ(headless.frames(), 60);
    ASSERT_EQ(startFrame, 1);
    // 59 frames at 1/60 s make 983333 microseconds. Adding a rounded 16667 for each frame would
    // give 983353, so the rounding must not pile up from frame to frame.
    EXPECT_EQ(micros() - startMicros, 1000000 - 16667);  // frame 1 to frame 60, without drift
}

}  // namespace
