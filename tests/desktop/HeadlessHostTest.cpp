/*
 * Runs HeadlessHost in this process against a small test application and checks what a run leaves
 * behind: the journal of calls, the captured files, the log and the exit status. A test adjusts
 * the fixture's options and `onLaunch`, then calls run(), which parses the script and hands the
 * events to the host. The layer and the application write into one shared journal, so its order
 * shows how input, ads and background changes interleave. The director and the ad state outlive a
 * test, so TearDown puts them back.
 */
#include "desktop/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ScopedEnv.h"
#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "TempFolder.h"
#include "desktop/host/ScriptParser.h"
#include "desktop/services/DesktopAdHost.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Image.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "support/EnginePrinters.h"

namespace {

using Calls = std::vector<std::string>;

// The number is the director's own frame count, which stands still while the animation is stopped,
// so entries made during a pause share the number of the frame it began in.
std::string at(const char* what) {
    return std::to_string(engine::Director::getInstance()->getTotalFrames()) + ": " + what;
}

// A red full-screen layer that writes down the touches and keys it gets, with the frame they came in.
class JournalLayer : public engine::Layer {
public:
    // The journal is borrowed, not owned: it has to outlive the layer, and it is set before
    // touches and keys are switched on.
    static JournalLayer* create(Calls* journal) {
        auto* layer = new JournalLayer();
        layer->m_journal = journal;
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)));
        return layer;
    }
    const char* getClassName() const override { return "JournalLayer"; }

    // Returning true claims the touch, so that its later moves, end or cancel come to this layer
    // too.
    bool onTouchBegan(engine::Touch* touch) override {
        record("began", touch);
        return true;
    }
    void onTouchMoved(engine::Touch* touch) override { record("moved", touch); }
    void onTouchEnded(engine::Touch* touch) override { record("ended", touch); }
    void onTouchCancelled(engine::Touch* touch) override { record("cancelled", touch); }
    void onKeyBack() override { m_journal->push_back(at("back")); }

private:
    void record(const char* phase, engine::Touch* touch) {
        std::ostringstream line;
        // Whole coordinates stream without decimals, so a touch with id 0 at (100, 200) gives
        // "began 0 100 200", and at() puts "6: " in front of it.
        line << phase << " " << touch->getId() << " " << touch->getLocation().x << " "
             << touch->getLocation().y;
        m_journal->push_back(at(line.str().c_str()));
    }

    Calls* m_journal = nullptr;
};

// Stands in for the game: its launch shows the journal layer and runs `onLaunch`; like the game's
// scene bases it stops the frame loop while a full-screen ad is up.
class TestApp : public engine::Application {
public:
    Calls journal;
    std::function<void(engine::Scene*)> onLaunch;

    // The observers capture `this` and sit in a shared notification center that outlives the
    // application, so they have to go before the object does.
    ~TestApp() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

    bool applicationDidFinishLaunching() override {
        m_launchMilliseconds = engine::Clock::now().totalMilliseconds();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(JournalLayer::create(&journal));
        engine::Director::getInstance()->runWithScene(scene);
        auto* center = engine::NotificationCenter::getInstance();
        center->addObserver(this, kAdNotifyInterstitialShown, [this](engine::Ref*) {
            journal.push_back("ad shown at " + gameMilliseconds());
            engine::Director::getInstance()->stopAnimation();
        });
        center->addObserver(this, kAdNotifyInterstitialDismissed, [this](engine::Ref*) {
            journal.push_back("ad dismissed at " + gameMilliseconds());
            engine::Director::getInstance()->startAnimation();
        });
        // Comes last, when the scene is running and the observers are in place, so the hook can
        // schedule work on the scene.
        if (onLaunch) onLaunch(scene);
        return true;
    }
    // Since the launch, by the wall clock, which goes on while the director stands still.
    std::string gameMilliseconds() const {
        return std::to_string(engine::Clock::now().totalMilliseconds() - m_launchMilliseconds);
    }

    void applicationDidEnterBackground() override {
        journal.push_back(at("to background"));
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        journal.push_back(at("to foreground"));
        engine::Director::getInstance()->startAnimation();
    }

private:
    int64_t m_launchMilliseconds = 0;
};

// Member order matters: the three environment variables point into m_folder, so it is built before
// them and destroyed after them. TearDown runs while the members still exist, so the journal is
// there while the director is reset.
class HeadlessHostTest : public testing::Test {
protected:
    void TearDown() override {
        engine::Director::getInstance()->reset();
        DesktopAdHost::getInstance()->setMode(DesktopAdHost::Mode::NoAds);
        DesktopAdHost::getInstance()->setDelegate(nullptr);
        VornAds::isInterstitialShowing = false;
    }

    // Sets options.resources to the temporary folder whatever the test put there, so a test of
    // another folder has to call HeadlessHost itself. A script that does not parse is reported but
    // does not stop the run.
    int run(const std::string& script = "") {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_TRUE(ScriptParser::parse(script, "test", events, error)) << error;
        options.resources = m_folder.path();
        // The sink writes into this fixture, so the previous one goes back as soon as the host
        // returns; otherwise later log lines would reach a destroyed object.
        engine::LogSink previous = engine::setLogSink(
            [&](engine::LogLevel, const char*, const std::string& line) { m_log.push_back(line); });
        const int status = HeadlessHost(options, events).run(app);
        engine::setLogSink(previous);
        return status;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : m_log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static bool canDraw() {
        engine::EglOffscreenContext context;
        return context.create(8, 8);
    }

    vftest::TempFolder m_folder;
    vftest::ScopedEnv m_home{"HOME", m_folder / "home"};
    vftest::ScopedEnv m_data{"XDG_DATA_HOME", m_folder / "data"};
    vftest::ScopedEnv m_config{"XDG_CONFIG_HOME", m_folder / "config"};
    // One second without drawing, which is 60 frames, numbered 0 to 59. Tests change these values
    // before run().
    Options options = [] {
        Options o;
        o.headless = true;
        o.noRender = true;
        o.seconds = 1.0;
        return o;
    }();
    TestApp app;
    std::vector<std::string> m_log;
};

TEST_F(HeadlessHostTest, ReplaysTheScriptAtItsFramesInDesignUnits) {
    // Time times 60 gives the host's frame: 0.1 s is frame 6, and the tap's end follows 3 frames
    // later. The background comes at 18 and the foreground at 24, so from then on the director is
    // 6 behind: 0.5 s is host frame 30 but entry 24. The cancel has no coordinates in the script
    // and reports the touch's last place, 11 12.
    EXPECT_EQ(run("0.1 tap 100 200\n0.2 back\n0.3 background\n0.35 back\n0.4 foreground\n"
                  "0.5 down 2 10 10\n0.5 down 3 20 20\n0.55 move 2 11 12\n0.6 cancel 2\n0.6 up 3 21 22\n"),
              0);
    // Input queued before frame n arrives during it. While the frame loop is stopped the director
    // counts no frames (6 of them here) and the back key waits for the loop to start again.
    EXPECT_EQ(app.journal, (Calls{"6: began 0 100 200", "9: ended 0 100 200", "12: back", "18: to background",
                                  "18: to foreground", "18: back", "24: began 2 10 10", "24: began 3 20 20",
                                  "27: moved 2 11 12", "30: cancelled 2 11 12", "30: ended 3 21 22"}));
}

TEST_F(HeadlessHostTest, AdvancesTheWallClockBySixtiethsOfASecond) {
    std::vector<engine::WallTime> times;
    app.onLaunch = [&](engine::Scene* scene) {
        scene->schedule([&](float) { times.push_back(engine::Clock::now()); }, "clock", 0.f);
    };
    options.seconds = 2.0;
    ASSERT_EQ(run(), 0);
    // Asserted, because the check at the end reaches back 61 entries and its index would wrap
    // around on a shorter list.
    ASSERT_GE(times.size(), 100u);
    auto micros = [&](size_t i) { return times[i].seconds * 1000000 + times[i].microseconds; };
    for (size_t i = 1; i < times.size(); ++i) {
        // A sixtieth of a second is 16666.67 microseconds, so whole microseconds give steps of
        // 16666 or 16667.
        const int64_t step = micros(i) - micros(i - 1);
        EXPECT_TRUE(step == 16666 || step == 16667) << i << ": " << step;
    }
    // Rounded per frame but never drifting: 60 frames are exactly one second.
    EXPECT_EQ(micros(times.size() - 1) - micros(times.size() - 61), 1000000);
}

TEST_F(HeadlessHostTest, WritesScreenshotsAndDumpsAtTheirFrames) {
    if (!canDraw()) GTEST_SKIP() << "no offscreen GLES2 here";
    options.noRender = false;
    options.width = 64;
    options.height = 32;
    options.screenshots = {{0.5, m_folder / "shot.png"}};
    // The node with tag 42 is added after 0.25 s, so it has to be absent from the dump of frame 0
    // and present in that of frame 30.
    options.dumps = {{0.0, m_folder / "first.json"}, {0.5, m_folder / "later.json"}};
    app.onLaunch = [](engine::Scene* scene) {
        scene->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.25f),
             engine::CallFunc::create([scene] { scene->addChild(engine::Node::create(), 0, 42); })}));
    };
    ASSERT_EQ(run(), 0);

    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(m_folder / "shot.png"));
    EXPECT_EQ(shot.getWidth(), 64);
    EXPECT_EQ(shot.getHeight(), 32);
    const engine::Color4B centre = shot.getPixel(32, 16);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);

    std::ifstream first(m_folder / "first.json"), later(m_folder / "later.json");
    std::stringstream firstText, laterText;
    firstText << first.rdbuf();
    laterText << later.rdbuf();
    EXPECT_NE(firstText.str().find("\"class\": \"JournalLayer\""), std::string::npos);
    EXPECT_EQ(firstText.str().find("\"tag\": 42"), std::string::npos);
    EXPECT_NE(laterText.str().find("\"tag\": 42"), std::string::npos);
}

TEST_F(HeadlessHostTest, DemoAdsStopTheGameAndShowTheStandInForThreeSeconds) {
    if (!canDraw()) GTEST_SKIP() << "no offscreen GLES2 here";
    options.noRender = false;
    options.demoAds = true;
    options.width = 64;
    options.height = 48;
    options.seconds = 5.0;
    // Both times are on the host's count, which goes on while the director stands still: 1.0 s
    // falls inside the ad (0.5 to 3.5 s), 4.5 s after it.
    options.screenshots = {{1.0, m_folder / "ad.png"}, {4.5, m_folder / "after.png"}};
    bool granted = false;
    app.onLaunch = [&](engine::Scene* scene) {
        scene->scheduleOnce([&](float) { granted = VornAds::showInterstitial(); }, 0.5f, "ask");
    };
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(granted);
    // Asked for in frame 29 (the timer's 30th step), shown before frame 30, dismissed 180 frames later.
    EXPECT_EQ(app.journal, (Calls{"ad shown at 500", "ad dismissed at 3500"}));

    engine::Image ad, after;
    ASSERT_TRUE(ad.initWithImageFile(m_folder / "ad.png"));
    ASSERT_TRUE(after.initWithImageFile(m_folder / "after.png"));
    const engine::Color4B page = ad.getPixel(1, 1);
    // The ad page is told from the game by colour: the game has red 255 and blue 0 at this pixel.
    EXPECT_LT(page.r, 100);
    EXPECT_GT(page.b, 150);
    EXPECT_EQ(after.getPixel(1, 1).r, 255);
    EXPECT_EQ(after.getPixel(1, 1).b, 0);
}

TEST_F(HeadlessHostTest, ACaptureAfterTheEndIsRefusedBeforeTheRun) {
    // The run lasts 1.0 s, frames 0 to 59, so a capture at 1.0 s would need frame 60.
    options.dumps = {{1.0, m_folder / "late.json"}};
    EXPECT_EQ(run(), 2);
    EXPECT_FALSE(app.hasLaunched());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "late.json"));
}

TEST_F(HeadlessHostTest, AFileThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    // The host does not create the missing folders; the failed dump turns the status into 1.
    options.dumps = {{0.1, m_folder / "missing/folder/a.json"}, {0.2, m_folder / "b.json"}};
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(logged("cannot write the dump " + (m_folder / "missing/folder/a.json")));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "b.json"));
}

TEST_F(HeadlessHostTest, WhenTheGameEndsItselfTheLaterCapturesAreReported) {
    // The game ends at 0.5 s, before this dump is due, so the run counts as failed and the log
    // names the file.
    options.dumps = {{0.9, m_folder / "never.json"}};
    app.onLaunch = [](engine::Scene* scene) {
        scene->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 0.5f, "quit");
    };
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(logged("the game ended itself at"));
    EXPECT_TRUE(logged("never.json not written"));
}

TEST_F(HeadlessHostTest, AMissingResourceFolderStopsBeforeTheLaunch) {
    std::vector<ScriptEvent> none;
    options.resources = m_folder / "no-such-pack";
    // Not through run(), which would set the resource folder back to an existing one.
    EXPECT_EQ(HeadlessHost(options, none).run(app), 1);
    EXPECT_FALSE(app.hasLaunched());
}

}  // namespace
