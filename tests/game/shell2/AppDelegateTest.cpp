/*
 * Runs the real AppDelegate against a test engine and checks what a player would notice: launch
 * settings, first-run keys, random seed, pausing, and the way from the splash to the home scene.
 * The fixture installs a 1920 by 1080 view and a fixed seed, then launch() starts the app and
 * steps one frame; after that the tests move time by hand through m_director. Results are read
 * back from the director's running scene, the recorded audio calls, the ScriptedHost call list and
 * the posted notifications. Search paths and the seed override outlive a test, so TearDown puts
 * them back.
 */
#include "Shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "Shell/AdsLoadingLayer.h"
#include "Shell/Dialog.h"
#include "Shell/HomeScene.h"
#include "Shell/LoadingScene.h"
#include "Shell/PersistKeys.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/GLView.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/TransitionFade.h"
#include "game/shell2/ShellTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

using namespaceVorn::VornVisibleRect;
using vftest::ScriptedHost;
using vftest::ShellTest;

class AppDelegateTest : public ShellTest {
protected:
    // The base SetUp comes first because the rest works through m_director. The view must be in
    // place before a test calls launch(), since the design size worked out during launch depends
    // on its frame size.
    void SetUp() override {
        ShellTest::SetUp();
        m_view.setFrameSize(1920, 1080);
        m_director.director()->setOpenGLView(&m_view);
        AppDelegate::setRandomSeedOverride(42);
    }
    // The seed override is set through a static call and the search paths belong to a singleton,
    // so both would leak into the next test if left as launch set them.
    void TearDown() override {
        AppDelegate::setRandomSeedOverride(std::nullopt);
        engine::FileUtils::getInstance()->setSearchPaths({});
        ShellTest::TearDown();
    }

    // Launches and runs the first frame, which puts the first scene on the stage.
    void launch() {
        // A failed ASSERT leaves only launch(), not the test that called it, so a failed start
        // shows up as further failures in the caller.
        ASSERT_TRUE(m_app.run());
        m_director.runFrames(1);
    }
    // Returns null when no scene runs, when the running scene has no children, or when its first
    // child is another kind of node. Tests use that null to tell that the splash has already
    // handed over.
    LoadingScene* splash() const {
        engine::Scene* scene = m_director.director()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<LoadingScene*>(scene->getChildren().front());
    }
    engine::KeyValueStore* store() const { return engine::KeyValueStore::getInstance(); }

    // The director is given a pointer to this view. Declared before m_app, it is destroyed after
    // it.
    engine::GLView m_view;
    AppDelegate m_app;
};

TEST_F(AppDelegateTest, LaunchConfiguresTheEngineAndShowsTheSplashWithoutAFade) {
    launch();
    // The 1024 by 768 design grows by 4/3 to 1365.33 by 1024 for this 16:9 frame. NoBorder then
    // scales by the larger ratio, 1920 / 1365.33 = 1.406 against 1080 / 1024 = 1.055, so the width
    // fits exactly and 768 of the 1024 units of height stay visible.
    EXPECT_NEAR(VornVisibleRect::getRealDesignSize().width, 1365.33f, 0.01f);
    EXPECT_NEAR(m_view.getDesignResolutionSize().width, 1365.33f, 0.01f);
    EXPECT_NEAR(m_view.getDesignResolutionSize().height, 1024.f, 0.01f);
    EXPECT_EQ(m_view.getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);

    const std::vector<std::string> paths = {"Content",
                                            "Content/carchoose",
                                            "Content/cardrive",
                                            "Content/cardrive/bg",
                                            "Content/dogRun",
                                            "Content/finishpage",
                                            "Content/personchoose",
                                            "Content/play",
                                            "Content/policestation",
                                            "Content/run",
                                            "Content/shot",
                                            "Content/thief",
                                            "Content/thiefClimb",
                                            "Content/thiefRun",
                                            "Content/UI",
                                            "fonts",
                                            "Particle",
                                            "Sounds",
                                            "UI"};
    // Comparing whole vectors checks the order as well as the entries, so a new resource folder
    // has to be added here in the same position.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);

    EXPECT_EQ(m_env.audio().musicName(), "Sounds/1_BGM.mp3");
    EXPECT_TRUE(m_env.audio().isMusicLooping());
    EXPECT_NE(splash(), nullptr) << "the first scene runs directly, not inside a fade";
}

// Pairs what the override is set to with the seed the generator must then have been given. An
// empty override stands for a normal start, where the clock supplies the seed.
struct SeedCase {
    const char* name;
    std::optional<long> override;
    long seed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes, so it has to stay in the namespace of SeedCase.
void PrintTo(const SeedCase& c, std::ostream* out) {
    *out << c.name;
}

class AppDelegateSeedTest : public AppDelegateTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(AppDelegateSeedTest, TheRandomSeedIsTheOverrideOrTheWallClockSeconds) {
    const SeedCase& c = GetParam();
    // Draws two numbers from the expected seed first, to know what the generator should give after
    // launch.
    srand48(c.seed);
    const long first = lrand48();
    const long second = lrand48();
    // Moves the generator to another seed, so the numbers can match only if launch() reseeds it.
    // They also match only if nothing draws a number between the seeding and the end of the first
    // frame.
    srand48(1);
    // Replaces the 42 set by SetUp; without this the wall clock case would still run with an
    // override.
    AppDelegate::setRandomSeedOverride(c.override);
    launch();
    EXPECT_EQ(lrand48(), first);
    EXPECT_EQ(lrand48(), second);
}

// The test clock starts at 1700000000 s.
INSTANTIATE_TEST_SUITE_P(Seeds, AppDelegateSeedTest,
                         ::testing::Values(SeedCase{"Override", 42L, 42L},
                                           SeedCase{"WallClock", std::nullopt, 1700000000L}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored lives matter only when playedBefore is true. A fresh start must end with 1 life,
// while a returning player keeps the stored number, even 0: that last case catches code that takes
// zero lives for a missing key.
struct FirstRunCase {
    const char* name;
    bool playedBefore;
    int storedLives;
    int livesAfter;
};

void PrintTo(const FirstRunCase& c, std::ostream* out) {
    *out << c.name;
}

class AppDelegateFirstRunTest : public AppDelegateTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(AppDelegateFirstRunTest, OnlyTheFirstStartWritesTheFirstRunKeys) {
    const FirstRunCase& c = GetParam();
    if (c.playedBefore) {
        store()->setBoolForKey(kKeyIsNotFirstPlay, true);
        store()->setIntegerForKey(kKeyDogLifeCount, c.storedLives);
        // Written out before launch so that the later reload() finds these values if the app
        // leaves them alone.
        store()->flush();
    }
    launch();
    store()->reload();  // what is on disk
    EXPECT_TRUE(store()->getBoolForKey(kKeyIsNotFirstPlay, false));
    // The fallback of 0 differs from the 1 expected after a fresh start, so a key that was never
    // written fails that case.
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount, 0), c.livesAfter);
}

INSTANTIATE_TEST_SUITE_P(Starts, AppDelegateFirstRunTest,
                         ::testing::Values(FirstRunCase{"Fresh", false, 0, 1},
                                           FirstRunCase{"Later", true, 4, 4},
                                           FirstRunCase{"LaterWithNoLivesLeft", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, BackgroundFreezesEverythingAndTheForegroundBringsTheLoadingScreen) {
    launch();
    // Drops the calls recorded during launch, so the counts below cover the trip to the background
    // alone.
    m_env.audio().clear();
    m_app.applicationDidEnterBackground();
    EXPECT_TRUE(m_director.hasLogLine("onPause"));
    EXPECT_TRUE(m_director.director()->isPaused());
    EXPECT_FALSE(m_director.director()->isAnimating());
    EXPECT_TRUE(m_env.audio().isMusicPaused());
    EXPECT_EQ(m_env.audio().count("pauseAllEffects"), 1u);

    m_director.runSeconds(1.0);
    m_app.applicationWillEnterForeground();
    EXPECT_TRUE(m_director.hasLogLine("onResume"));
    EXPECT_FALSE(m_director.director()->isPaused());
    EXPECT_TRUE(m_director.director()->isAnimating());
    EXPECT_FALSE(m_env.audio().isMusicPaused());
    EXPECT_EQ(m_env.audio().count("resumeAllEffects"), 1u);

    // The loading screen is looked for only after a frame has run, not straight after the
    // foreground call.
    m_director.runFrames(1);
    AdLoadingLayerBase* screen = AdLoadingLayerBase::getCurrent();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), m_director.director()->getRunningScene());
    EXPECT_EQ(ScriptedHost::get().calls.back(), "showInterstitial") << "no cross-promotion";

    // A second trip while the first screen is still up must keep the same object yet ask the host
    // for another interstitial, hence the count of 2.
    m_app.applicationDidEnterBackground();
    m_app.applicationWillEnterForeground();
    m_director.runFrames(1);
    EXPECT_EQ(AdLoadingLayerBase::getCurrent(), screen) << "the earlier screen is reused";
    EXPECT_EQ(ScriptedHost::get().count("showInterstitial"), 2u);
}

TEST_F(AppDelegateTest, ComingBackUnderAnAdAddsNoLoadingScreen) {
    launch();
    // Sets the flag directly, without a shown report from the host, so this test covers only the
    // choice to skip the loading screen.
    VornAds::isInterstitialShowing = true;
    m_app.applicationDidEnterBackground();
    m_app.applicationWillEnterForeground();
    m_director.runFrames(2);
    EXPECT_EQ(AdLoadingLayerBase::getCurrent(), nullptr);
    EXPECT_TRUE(ScriptedHost::get().calls.empty());
    ScriptedHost::get().reportDismissed(0);  // the frozen game starts again
}

// Back from the background while an interstitial covers the game: the splash's timer must not run
// on (and hand over) behind the ad; the game goes on once the ad is dismissed.
TEST_F(AppDelegateTest, ComingBackUnderAnAdStaysPausedUntilTheAdIsDismissed) {
    launch();
    m_director.runSeconds(1.0);
    ScriptedHost::get().reportShown(0);
    m_app.applicationDidEnterBackground();
    m_director.runSeconds(1.0);
    m_app.applicationWillEnterForeground();
    EXPECT_TRUE(m_director.director()->isPaused());
    EXPECT_FALSE(m_director.director()->isAnimating());
    // By now 6 seconds have passed since launch, twice what the splash needs, so a timer running
    // behind the ad would have handed over already.
    m_director.runSeconds(4.0);
    EXPECT_NE(splash(), nullptr) << "the splash handed over behind the ad";
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene()), nullptr);

    ScriptedHost::get().reportDismissed(0);
    EXPECT_FALSE(m_director.director()->isPaused());
    EXPECT_TRUE(m_director.director()->isAnimating());
    // The splash had 1.0 s behind it before the pause, so 2.5 s more brings it to 3.5 s. That is
    // past the handover at 3 s and still inside the 0.75 s fade, which is why the running scene is
    // the transition.
    m_director.runSeconds(2.5);
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr) << "the splash's timer goes on after the ad";
    EXPECT_NE(dynamic_cast<HomeScene*>(fade->getIncomingScene()->getChildren().front()), nullptr);
}

TEST_F(AppDelegateTest, BackOnTheSplashAsksToStartOverAndHoldsTheSplashUntilAnswered) {
    launch();
    m_director.runSeconds(1.0);
    m_director.pressBack();
    LoadingScene* scene = splash();
    ASSERT_NE(scene, nullptr);
    Dialog* dialog = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Are you sure you want to start over?");
    EXPECT_EQ(m_env.audio().musicName(), "") << "the music stops for the question";

    m_director.pressBack();
    // The second back key left the first dialog up, and while one shows create() gives null. The
    // dialog count below confirms that the splash got no second one.
    EXPECT_EQ(Dialog::create(engine::Size(1, 1), nullptr, 1), nullptr);
    size_t dialogs = 0;
    for (engine::Node* child : scene->getChildren())
        dialogs += dynamic_cast<Dialog*>(child) ? 1 : 0;
    EXPECT_EQ(dialogs, 1u) << "a second back key opens no second dialog";

    // The pause request goes out about a third of a second after the dialog opens, not at once, so
    // the test waits past that point.
    m_director.runSeconds(0.4);
    EXPECT_EQ(postCount(kNotifyPauseGame), 1u);
    m_director.runSeconds(3.0);
    EXPECT_EQ(ScriptedHost::get().count("showNewsBlast:0"), 0u) << "the splash waits while paused";

    const engine::Size& size = dialog->getNegativeButton()->getContentSize();
    m_director.tap(dialog->getNegativeButton()->convertToWorldSpace(
        engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    EXPECT_EQ(postCount(kNotifyResumeGame), 1u);
    m_director.runSeconds(0.3);
    EXPECT_EQ(m_env.audio().musicName(), "Sounds/1_BGM.mp3") << "staying restarts the music";
    // Only unpaused time counts for the splash: 1.0 s, about a third of a second until the pause,
    // then 0.3 s and 2.0 s after the answer, some 3.6 s in all and past the 3 s mark.
    m_director.runSeconds(2.0);
    EXPECT_EQ(ScriptedHost::get().count("showNewsBlast:0"), 1u) << "the splash goes on";
}

TEST_F(AppDelegateTest, AfterThreeSecondsTheSplashAsksForTheNewsPageAndFadesHome) {
    launch();
    m_director.runSeconds(2.9);
    EXPECT_EQ(ScriptedHost::get().count("showNewsBlast:0"), 0u);
    // 3.1 s in total, just past the 3 s timer and well before the fade ends at about 3.75 s.
    m_director.runSeconds(0.2);
    EXPECT_EQ(ScriptedHost::get().count("showNewsBlast:0"), 1u);
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    EXPECT_NE(dynamic_cast<HomeScene*>(fade->getIncomingScene()->getChildren().front()), nullptr);
}

TEST_F(AppDelegateTest, StartingOverFromTheSplashGoesHomeUnderTheLoadingScreen) {
    launch();
    m_director.runSeconds(0.5);
    m_director.pressBack();
    Dialog* dialog = nullptr;
    for (engine::Node* child : splash()->getChildren())
        if (auto* d = dynamic_cast<Dialog*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    m_director.runSeconds(0.5);
    const engine::Size& size = dialog->getPositiveButton()->getContentSize();
    m_director.tap(dialog->getPositiveButton()->convertToWorldSpace(
        engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    // Covers the 0.25 s closing animation, after which the answer is delivered. The splash has
    // then counted little more than a second, so the fade below comes from the answer and not from
    // its timer.
    m_director.runSeconds(0.3);
    EXPECT_EQ(m_env.audio().musicName(), "Sounds/1_BGM.mp3");

    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    engine::Scene* home = fade->getIncomingScene();
    EXPECT_NE(dynamic_cast<HomeScene*>(home->getChildren().front()), nullptr);
    AdLoadingLayerBase* screen = AdLoadingLayerBase::getCurrent();
    ASSERT_NE(screen, nullptr);
    // The screen hangs on the incoming home scene rather than on the transition, so it stays up
    // when the fade ends.
    EXPECT_EQ(screen->getParent(), home);
    EXPECT_EQ(ScriptedHost::get().count("showCrosspromo"), 1u);
    EXPECT_EQ(postCount(kNotifyResumeGame), 1u);
}

}  // namespace
