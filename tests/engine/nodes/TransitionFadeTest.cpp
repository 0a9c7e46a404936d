/*
 * Runs TransitionFade frame by frame under a headless director and checks which scene is on the
 * stage, which is drawn and where input goes. The fixture keeps two journals: scenes write their
 * stage call-ins and draws into one, the input layers inside them write touches and back-key
 * presses into the other. A swap asked of the director takes effect in the next frame, so the
 * tests call replaceScene() and then run frames. A frame is 1/60 s, which turns the fade times
 * into the frame counts used here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"
#include "support/RecordingNode.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Director;
using engine::Scene;
using engine::TransitionFade;
using engine::Vec2;
using vftest::Recording;
using Journal = std::vector<std::string>;

// Reports input under the name it was given. It keeps a reference to the journal, which must
// outlive the layer.
class InputLayer : public engine::Layer {
public:
    static InputLayer* create(std::string name, Journal& journal) {
        auto* layer = new InputLayer(std::move(name), journal);
        layer->init();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        m_journal.push_back(m_name + ".touch");
        return true;
    }
    void onKeyBack() override { m_journal.push_back(m_name + ".back"); }

private:
    InputLayer(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}
    std::string m_name;
    Journal& m_journal;
};

class TransitionFadeTest : public testing::Test {
protected:
    Scene* makeScene(const std::string& name) {
        auto* scene = Recording<Scene>::create(name, stage);
        scene->addChild(InputLayer::create(name, input));
        return scene;
    }
    // Runs the one frame the swap needs, then clears the journal so the scene's entry call-ins do
    // not show up in what a test compares.
    Scene* start(const std::string& name) {
        Scene* scene = makeScene(name);
        director->replaceScene(scene);
        headless.runFrames(1);
        stage.clear();
        return scene;
    }
    // One frame; returns the stage call-ins and draws it produced.
    Journal frame() {
        stage.clear();
        renderer.clearQuads();
        headless.runFrames(1);
        return stage;
    }
    // Reads the last quad of the latest frame, as frame() empties the list first. -1 means that no
    // quad was drawn, which cannot be mistaken for an alpha of 0.
    int fadeAlpha() const {
        // The fade layer is the only quad drawer in these scenes.
        return renderer.quads().empty() ? -1 : renderer.quads().back().quad.tr.color.a;
    }

    // Members are destroyed from the last to the first, so headless goes before the renderer and
    // the journals. director must stay below headless because its initialiser calls it.
    Journal stage;
    Journal input;
    vftest::RecordingRenderer renderer;
    vftest::HeadlessDirector headless;
    Director* director = headless.director();
};

TEST_F(TransitionFadeTest, RunsBothScenesThroughTheFadeInTheAgreedOrder) {
    // Draw entries appear only with a renderer set; the tests below that leave this out expect
    // call-ins alone.
    director->setRenderer(&renderer);
    Scene* outgoing = start("A");
    Scene* incoming = makeScene("B");
    auto* fade = TransitionFade::create(0.5f, incoming);  // 30 frames, halves of 15
    director->replaceScene(fade);

    EXPECT_EQ(frame(), (Journal{"A.onExitTransitionDidStart", "B.onEnter", "A.draw"}));
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_TRUE(outgoing->isRunning());
    EXPECT_TRUE(incoming->isRunning());
    // 255 / 15 = 17, one of the fifteen steps to full cover.
    EXPECT_EQ(fadeAlpha(), 17);
    EXPECT_EQ(renderer.quads().back().quad.bl.color, engine::Color4B(0, 0, 0, 17)) << "black, premultiplied";

    int previous = fadeAlpha();
    for (int f = 2; f <= 14; ++f) {
        EXPECT_EQ(frame(), Journal{"A.draw"}) << "frame " << f;
        EXPECT_GT(fadeAlpha(), previous) << "frame " << f;
        previous = fadeAlpha();
    }
    for (int f = 15; f <= 29; ++f) {
        EXPECT_EQ(frame(), Journal{"B.draw"}) << "frame " << f;
        // Frame 15 is the turning point: the cover is complete and the incoming scene is already
        // the one drawn, so the change cannot be seen. From here alpha falls, back to 17 at frame
        // 29.
        if (f == 15) {
            EXPECT_EQ(fadeAlpha(), 255);
        } else {
            EXPECT_LT(fadeAlpha(), previous) << "frame " << f;
        }
        previous = fadeAlpha();
    }
    EXPECT_EQ(previous, 17);
    EXPECT_EQ(director->getRunningScene(), fade);

    // Our own reference keeps outgoing readable once the director and the fade let go of it; the
    // count of 1 below is this one.
    outgoing->retain();
    EXPECT_EQ(frame(), (Journal{"A.onExit", "A.cleanup", "B.onEnterTransitionDidFinish", "B.draw"}));
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_EQ(fadeAlpha(), -1) << "the fade layer is gone";
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_EQ(outgoing->getReferenceCount(), 1u) << "nothing else holds the outgoing scene";
    outgoing->release();
    EXPECT_EQ(frame(), Journal{"B.draw"});
}

TEST_F(TransitionFadeTest, TouchesWaitForTheEndButTheBackKeyReachesTheIncomingScene) {
    start("A");
    headless.pressBack();
    EXPECT_EQ(input, Journal{"A.back"});
    input.clear();

    director->replaceScene(TransitionFade::create(0.5f, makeScene("B")));
    headless.runFrames(1);
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
    // This tap is dropped, not kept for later: only the second one shows up in the final list,
    // which still starts with the first B.back because input is not cleared.
    headless.tap(Vec2(10, 10));
    headless.pressBack();
    EXPECT_EQ(input, Journal{"B.back"});

    headless.runFrames(30);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    headless.tap(Vec2(10, 10));
    headless.pressBack();
    EXPECT_EQ(input, (Journal{"B.back", "B.touch", "B.back"}));
}

TEST_F(TransitionFadeTest, AReplacementMidwayTakesBothScenesOffTheStage) {
    Scene* outgoing = start("A");
    Scene* incoming = makeScene("B");
    outgoing->retain();
    incoming->retain();
    director->replaceScene(TransitionFade::create(0.5f, incoming));
    // Ten frames in, still in the first half. Both scenes are on the stage, so both must leave it,
    // exits before clean-ups, before C enters.
    headless.runFrames(10);
    director->replaceScene(Recording<Scene>::create("C", stage));
    EXPECT_EQ(frame(), (Journal{"A.onExit", "B.onExit", "A.cleanup", "B.cleanup", "C.onEnter",
                                "C.onEnterTransitionDidFinish"}));
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_FALSE(incoming->isRunning());
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    stage.clear();
    headless.runFrames(40);
    EXPECT_TRUE(stage.empty()) << "the abandoned fade never finishes";
    EXPECT_EQ(outgoing->getReferenceCount(), 1u);
    EXPECT_EQ(incoming->getReferenceCount(), 1u);
    outgoing->release();
    incoming->release();
}

TEST_F(TransitionFadeTest, TheFirstSceneMayFadeInFromBlack) {
    Scene* incoming = makeScene("B");
    director->replaceScene(TransitionFade::create(0.25f, incoming));
    EXPECT_EQ(frame(), Journal{"B.onEnter"});
    // 0.25 s is 15 frames: 1 + 13 + 1. frame() clears the journal first, so the finish is seen
    // only if it falls on exactly the fifteenth.
    headless.runFrames(13);
    EXPECT_EQ(frame(), Journal{"B.onEnterTransitionDidFinish"});
    EXPECT_EQ(director->getRunningScene(), incoming);
}

TEST_F(TransitionFadeTest, DirectorPauseFreezesTheFade) {
    start("A");
    Scene* incoming = makeScene("B");
    director->replaceScene(TransitionFade::create(0.5f, incoming));
    headless.runFrames(20);
    director->pause();
    headless.runFrames(100);
    EXPECT_NE(director->getRunningScene(), incoming);
    director->resume();
    // 20 + 9 leaves the fade one frame short of its 30, so the 100 paused frames must have counted
    // for nothing.
    headless.runFrames(9);
    EXPECT_NE(director->getRunningScene(), incoming);
    headless.runFrames(1);
    EXPECT_EQ(director->getRunningScene(), incoming);
}

TEST_F(TransitionFadeTest, FadingToTheRunningSceneKeepsItOnTheStageWithoutNewCallIns) {
    Scene* scene = start("A");
    director->replaceScene(TransitionFade::create(0.25f, scene));
    headless.runFrames(20);
    EXPECT_TRUE(headless.hasLogLine("is the running one"));
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(stage.empty());
}

TEST_F(TransitionFadeTest, ANullIncomingSceneIsLoggedAndGivesNoTransition) {
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_TRUE(headless.hasLogLine("TransitionFade::create: incoming scene is null"));
}

}  // namespace

namespace {

TEST_F(TransitionFadeTest, BetweenScenesOfTwoScreenSizesTheColourCoversTheOneShownAndItsFitFollows) {
    engine::GLView view;
    director->setOpenGLView(&view);
    director->setRenderer(&renderer);
    start("old");  // laid out for 1024 x 768
    view.resizeFrame(1920, 1080);
    view.setDesignResolutionSize(1365.3334f, 1024, engine::ResolutionPolicy::NoBorder);
    // The new scene is made after the design size has changed, so the two differ in size. The quad
    // must match whichever is shown: 1024 x 768 first, 1365.33 x 1024 past the middle.
    director->replaceScene(TransitionFade::create(0.5f, makeScene("new")));

    frame();
    ASSERT_FALSE(renderer.quads().empty());
    EXPECT_EQ(renderer.quads().back().quad.tr.position, Vec2(1024, 768));
    EXPECT_TRUE(director->currentFit().letterboxed);
    // The cast holds only while the fade is the running scene; the loop ends at the middle, before
    // the director moves on.
    while (!static_cast<TransitionFade*>(director->getRunningScene())->isShowingIncoming())
        frame();
    frame();
    ASSERT_FALSE(renderer.quads().empty());
    EXPECT_EQ(renderer.quads().back().quad.tr.position, Vec2(1365.3334f, 1024));
    EXPECT_FALSE(director->currentFit().letterboxed);
    // view is local to this test, so the director must drop it before the body ends.
    director->setOpenGLView(nullptr);
}

}  // namespace
