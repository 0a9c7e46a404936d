/*
 * Drives a GameLayerBase with notifications, the back key and scene changes, and checks what it
 * does and when it listens. The fixture runs a scene on a headless director, and most tests put
 * one or more counting layers into it, post a notification or press back, and read the counters. A
 * layer gets these calls only while it is on the stage, so it must be added to the running scene
 * first. A pause stops one layer and its background, while an interstitial ad stops the whole
 * frame loop.
 */
#include "Shell/GameLayerBase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Component/VornVisibleRect.h"
#include "Shell/KeypadDispatchCenter.h"
#include "Shell/NotifyNames.h"
#include "Shell/SoundUtil.h"
#include "engine/actions/MoveBy.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "game/support/GameTestEnvironment.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

using namespaceVorn::VornVisibleRect;

// Counts the base's call-ins and then lets the base do its work.
class ProbeLayer : public GameLayerBase {
public:
    // When init fails, the release frees the half-made layer and the caller gets null. Otherwise
    // the layer is autoreleased, so the caller has to add it to a parent or retain it to keep it.
    static ProbeLayer* create(const char* background) {
        auto* layer = new ProbeLayer();
        if (!layer->initWithBgFileName(background)) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    void keyBackClicked() override {
        ++m_iBacks;
        GameLayerBase::keyBackClicked();
    }
    void onPause() override {
        ++m_iPauses;
        GameLayerBase::onPause();
    }
    void onResume() override {
        ++m_iResumes;
        GameLayerBase::onResume();
    }
    void adsShow() override {
        ++m_iAdsShown;
        GameLayerBase::adsShow();
    }
    void adsDismiss() override {
        ++m_iAdsDismissed;
        GameLayerBase::adsDismiss();
    }

    // Null when the picture could not be loaded.
    engine::Sprite* background() const { return m_pBg; }

    int m_iBacks = 0;
    int m_iPauses = 0;
    int m_iResumes = 0;
    int m_iAdsShown = 0;
    int m_iAdsDismissed = 0;
};

constexpr const char* kBackground = "Content/bg.png";

class GameLayerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.addSoundFiles();
        m_env.addPicture(kBackground);
        m_env.settleSound();
        // A 16:9 screen over the 4:3 design gives a scale of 4/3. At a scale of 1 the background
        // test could not tell a scaled picture from an unscaled one.
        VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
        // Links the director's key events to the centre that hands them to the layers. Without it
        // pressBack would not reach a layer.
        m_director.director()->getKeypadDispatcher()->addListener(KeypadDispatchCenter::getInstance());
        m_scene = newScene();
        m_director.director()->runWithScene(m_scene);
        // After this frame the scene is on the stage, so a layer added by a test enters at once.
        m_director.runFrames(1);
    }
    void TearDown() override {
        m_env.settleSound();
        // The screen set-up is shared by all tests in the program, so it goes back to the plain
        // 1024 x 768.
        VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
    }

    static engine::Scene* newScene() { return engine::Scene::create(); }
    // Delivery is immediate: the tests read the counters right after posting, without running a
    // frame.
    static void post(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

    // Declared before m_env, so it is built first and destroyed last.
    vftest::HeadlessDirector m_director;
    vftest::GameTestEnvironment m_env;
    engine::Scene* m_scene = nullptr;
};

TEST_F(GameLayerBaseTest, BackgroundIsCentredOnTheRealDesignAreaAtItsScale) {
    ProbeLayer* layer = ProbeLayer::create(kBackground);
    ASSERT_NE(layer, nullptr);
    engine::Sprite* background = layer->background();
    ASSERT_NE(background, nullptr);

    EXPECT_EQ(background->getParent(), layer);
    EXPECT_EQ(background->getLocalZOrder(), 0);
    EXPECT_EQ(background->getTag(), 0);
    // The real design area is the design size times 4/3, about 1365.33 x 1024, and its centre is
    // (682.67, 512).
    EXPECT_NEAR(background->getPositionX(), 682.67f, 0.01f);
    EXPECT_NEAR(background->getPositionY(), 512.f, 0.01f);
    EXPECT_NEAR(background->getScaleX(), 1.3333f, 1e-4f);
    EXPECT_NEAR(background->getScaleY(), 1.3333f, 1e-4f);
}

TEST_F(GameLayerBaseTest, MissingBackgroundStillGivesAWorkingScene) {
    ProbeLayer* layer = ProbeLayer::create("Content/none.png");
    // A missing picture is not a failed init: the layer exists and only its background is null.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->background(), nullptr);
    EXPECT_TRUE(m_director.hasLogLine("Content/none.png"));

    m_scene->addChild(layer);
    // Pausing and resuming also act on the background, so this pair checks that both work when
    // there is none.
    post(kNotifyPauseGame);
    post(kNotifyResumeGame);
    EXPECT_EQ(layer->m_iPauses, 1);
    EXPECT_EQ(layer->m_iResumes, 1);
}

// The name is the text of the notification that is posted, and the four numbers are the calls
// expected from one post on the stage. The cases write the text out, so they also pin what the
// names stand for.
struct StageCase {
    const char* name;
    int pauses, resumes, adsShown, adsDismissed;
};

void PrintTo(const StageCase& c, std::ostream* out) {
    *out << c.name;
}

class GameLayerBaseStageTest : public GameLayerBaseTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(GameLayerBaseStageTest, ObservesExactlyWhileOnTheStage) {
    const StageCase& c = GetParam();
    ProbeLayer* layer = ProbeLayer::create(kBackground);
    // Leaving the scene drops the scene's reference, and the counters are still read after that.
    layer->retain();
    // The order here must match the order of the expected numbers: pauses, resumes, ads shown, ads
    // dismissed.
    const auto counts = [layer] {
        return std::vector<int>{layer->m_iPauses, layer->m_iResumes, layer->m_iAdsShown,
                                layer->m_iAdsDismissed};
    };

    post(c.name);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0})) << "before entering";

    m_scene->addChild(layer);
    post(c.name);
    EXPECT_EQ(counts(), (std::vector<int>{c.pauses, c.resumes, c.adsShown, c.adsDismissed}));

    layer->removeFromParent();
    // Of the three posts only the middle one may count, so the numbers stay the same as on the
    // stage.
    post(c.name);
    EXPECT_EQ(counts(), (std::vector<int>{c.pauses, c.resumes, c.adsShown, c.adsDismissed}))
        << "after leaving";
    layer->release();
}

INSTANTIATE_TEST_SUITE_P(Notifications, GameLayerBaseStageTest,
                         ::testing::Values(StageCase{"PauseGame", 1, 0, 0, 0},
                                           StageCase{"ResumeGame", 0, 1, 0, 0},
                                           StageCase{"kAdNotifyInterstitialShown", 0, 0, 1, 0},
                                           StageCase{"kAdNotifyInterstitialDismissed", 0, 0, 0, 1}));

TEST_F(GameLayerBaseTest, BackKeyGoesToTheLayerThatEnteredLastAndOnlyWhileItIsOnTheStage) {
    ProbeLayer* first = ProbeLayer::create(kBackground);
    ProbeLayer* second = ProbeLayer::create(kBackground);
    first->retain();
    second->retain();
    m_scene->addChild(first);
    // Entered last, so it is the first in line for the back key.
    m_scene->addChild(second);

    m_director.pressBack();
    EXPECT_EQ(first->m_iBacks, 0);
    EXPECT_EQ(second->m_iBacks, 1);

    second->removeFromParent();
    // With the second layer gone, the key falls back to the one that entered before it.
    m_director.pressBack();
    EXPECT_EQ(first->m_iBacks, 1);
    EXPECT_EQ(second->m_iBacks, 1);

    first->removeFromParent();
    // No layer is left to take the key, and the press must simply pass.
    m_director.pressBack();
    EXPECT_EQ(first->m_iBacks, 1);
    first->release();
    second->release();
}

TEST_F(GameLayerBaseTest, DuringAFadeBothScenesPauseButOnlyTheIncomingOneGetsTheBackKey) {
    ProbeLayer* outgoing = ProbeLayer::create(kBackground);
    m_scene->addChild(outgoing);
    engine::Scene* next = newScene();
    ProbeLayer* incoming = ProbeLayer::create(kBackground);
    next->addChild(incoming);
    // The test holds both layers itself, so the pointers stay good whatever the change of scene
    // lets go.
    outgoing->retain();
    incoming->retain();

    m_director.director()->replaceScene(engine::TransitionFade::create(0.75f, next));
    // Two frames are far less than the 0.75 s of the fade, so both scenes are on the stage. The
    // incoming layer entered later and therefore gets the back key, while a notification reaches
    // both.
    m_director.runFrames(2);
    ASSERT_TRUE(outgoing->isRunning());
    ASSERT_TRUE(incoming->isRunning());

    post(kNotifyPauseGame);
    m_director.pressBack();
    EXPECT_EQ(outgoing->m_iPauses, 1);
    EXPECT_EQ(incoming->m_iPauses, 1);
    EXPECT_EQ(outgoing->m_iBacks, 0);
    EXPECT_EQ(incoming->m_iBacks, 1);
    outgoing->release();
    incoming->release();
}

TEST_F(GameLayerBaseTest, PauseFreezesTheLayerAndItsBackgroundButNotOtherChildren) {
    ProbeLayer* layer = ProbeLayer::create(kBackground);
    m_scene->addChild(layer);
    engine::Node* other = engine::Node::create();
    layer->addChild(other);
    int ticks = 0;
    // The counter shows whether the layer's scheduled functions run, apart from its actions.
    layer->schedule([&ticks](float) { ++ticks; }, "tick");
    // All three get the same move of 60 units a second, so 30 frames take a node that is not
    // paused about 30 units along.
    for (engine::Node* node :
         {static_cast<engine::Node*>(layer), static_cast<engine::Node*>(layer->background()), other})
        node->runAction(engine::MoveBy::create(10.f, engine::Vec2(600, 0)));
    const engine::Vec2 layerStart = layer->getPosition();
    const engine::Vec2 backgroundStart = layer->background()->getPosition();
    const engine::Vec2 otherStart = other->getPosition();

    post(kNotifyPauseGame);
    ticks = 0;
    m_director.runFrames(30);
    EXPECT_EQ(layer->getPosition(), layerStart);
    EXPECT_EQ(layer->background()->getPosition(), backgroundStart);
    EXPECT_EQ(ticks, 0);
    // The position is relative to the layer, so this growth comes from the child's own action. A
    // pause does not spread to children other than the background.
    EXPECT_GT(other->getPositionX(), otherStart.x);

    post(kNotifyResumeGame);
    m_director.runFrames(30);
    EXPECT_GT(layer->getPositionX(), layerStart.x);
    // The background has to be resumed along with the layer, or it would stay where the pause left
    // it.
    EXPECT_GT(layer->background()->getPositionX(), backgroundStart.x);
    EXPECT_GT(ticks, 0);
}

TEST_F(GameLayerBaseTest, InterstitialAdStopsTheFrameLoopUntilItIsDismissed) {
    ProbeLayer* layer = ProbeLayer::create(kBackground);
    m_scene->addChild(layer);
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, "tick");

    post(kAdNotifyInterstitialShown);
    EXPECT_TRUE(m_director.director()->isPaused());
    EXPECT_FALSE(m_director.director()->isAnimating());
    // Thirty frames are asked for, yet the total must not grow: the loop itself stands still, not
    // just this layer.
    const uint64_t frames = m_director.director()->getTotalFrames();
    m_director.runFrames(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(m_director.director()->getTotalFrames(), frames);

    // Posting needs no frame, so the notification gets through while the loop is stopped. This is
    // what lets the game start again.
    post(kAdNotifyInterstitialDismissed);
    EXPECT_FALSE(m_director.director()->isPaused());
    EXPECT_TRUE(m_director.director()->isAnimating());
    m_director.runFrames(30);
    EXPECT_GT(ticks, 0);
}

TEST_F(GameLayerBaseTest, BackStopsTheMusicAndPausesEffectsAndStayingRestartsThem) {
    // The music has to be playing first, so that the back key has something to stop.
    SoundUtil::getInstance()->playBackgroundMusic(kSoundBgm);
    ProbeLayer* layer = ProbeLayer::create(kBackground);
    m_scene->addChild(layer);

    m_director.pressBack();
    EXPECT_EQ(m_env.audio().musicName(), "");
    EXPECT_EQ(m_env.audio().count("pauseAllEffects"), 1u);
    EXPECT_TRUE(m_director.hasLogLine("GameLayerBase::onKeyBack()"));

    // Empties the record, so that the counts below come only from the choice to stay.
    m_env.audio().clear();
    // The answer to stay in the game, called directly without a sender. It must bring back the
    // same track and resume the effects once.
    layer->onNegativeClick(nullptr);
    EXPECT_EQ(m_env.audio().musicName(), "Sounds/1_BGM.mp3");
    EXPECT_EQ(m_env.audio().count("resumeAllEffects"), 1u);
}

}  // namespace
