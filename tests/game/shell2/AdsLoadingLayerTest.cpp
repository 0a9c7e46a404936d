/*
 * Lays the ad loading screen over a plain scene and checks when it appears, which ad it asks the
 * host for and when it goes away. A request takes effect on the next frame; the screen then
 * becomes the host's delegate and waits for reports about its own ad type. A failed or dismissed
 * ad ends the wait, and so does a limit of five seconds while no ad is shown. ScriptedHost stands
 * in for the platform, records the calls made to it and sends the reports that the tests choose.
 */
#include "Shell/AdsLoadingLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "Shell/GameLayerBase.h"
#include "engine/nodes/Sprite.h"
#include "game/shell2/ShellTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

using vftest::ScriptedHost;
using vftest::ShellTest;

constexpr int kInterstitial = AdLoadingLayerBase::kAdTypeInterstitial;
constexpr int kCrosspromo = AdLoadingLayerBase::kAdTypeCrosspromo;

// A scene layer, so that ads on screen stop the frame loop as they do in the game.
class SceneLayer : public GameLayerBase {
public:
    static SceneLayer* create() {
        auto* layer = new SceneLayer();
        layer->initWithBgFileName("Content/loadingbg.png");
        layer->autorelease();
        return layer;
    }
};

class AdsLoadingLayerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_scene = runPlainScene();
        m_scene->addChild(SceneLayer::create());
        // Counts the done notifications, so a test can tell that a screen ended exactly once or
        // not at all.
        engine::NotificationCenter::getInstance()->addObserver(this, kNotifyAdLoadingLayerDone,
                                                               [this](engine::Ref*) { ++m_iDone; });
    }

    // The screens under `parent` (the running scene by default).
    int screens(engine::Node* parent = nullptr) const {
        // Looks at direct children only, so a screen laid under another node does not count for
        // the scene.
        int n = 0;
        for (engine::Node* child : (parent ? parent : m_scene)->getChildren())
            n += dynamic_cast<AdsLoadingLayer*>(child) ? 1 : 0;
        return n;
    }
    // Requests a screen and runs the frame that lays it.
    void request(bool isCross, engine::Node* parent = nullptr, int zOrder = 0) {
        AdLoadingLayerBase::showLoading<AdsLoadingLayer>(isCross, parent, zOrder);
        // showLoading() only queues the work, so one frame has to run before the screen exists and
        // the host has been asked.
        m_director.runFrames(1);
    }
    ScriptedHost& host() { return ScriptedHost::get(); }

    engine::Scene* m_scene = nullptr;
    int m_iDone = 0;
};

TEST_F(AdsLoadingLayerTest, LaysThePictureOverTheSceneOnTheNextFrame) {
    // The visible size keeps the design height of 768 and widens to 768 * 1920 / 1080 = 1365.33.
    // The picture is therefore centred at x = 682.67 and scaled by 1365.33 / 1024 = 1.3333.
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 3);
    EXPECT_EQ(screens(), 0) << "the work happens on the next frame";
    m_director.runFrames(1);
    ASSERT_EQ(screens(), 1);
    AdLoadingLayerBase* screen = AdLoadingLayerBase::getCurrent();
    EXPECT_EQ(screen->getParent(), m_scene);
    EXPECT_EQ(screen->getLocalZOrder(), 3);
    EXPECT_EQ(screen->getContentSize(), m_director.director()->getVisibleSize());
    EXPECT_FALSE(screen->isTouchEnabled());
    auto* picture = dynamic_cast<engine::Sprite*>(screen->getChildByTag(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 100);
    EXPECT_NEAR(picture->getPositionX(), 682.67f, 0.01f);
    EXPECT_NEAR(picture->getScaleX(), 1.3333f, 1e-4f);
    EXPECT_EQ(host().calls, (std::vector<std::string>{"showInterstitial"}));
    // The host reports to its delegate, so the screen has to register itself to learn how the ad
    // went.
    EXPECT_EQ(host().delegate, screen);
}

TEST_F(AdsLoadingLayerTest, AGivenParentTakesTheScreenAndCrossPromotionIsAskedFor) {
    engine::Node* other = engine::Node::create();
    m_scene->addChild(other);
    request(true, other);
    EXPECT_EQ(screens(other), 1);
    EXPECT_EQ(screens(), 0);
    EXPECT_EQ(host().calls, (std::vector<std::string>{"showCrosspromo"}));
}

// A host script: what happens, `at` seconds after the screen was laid.
struct HostStep {
    double at;
    std::function<void(ScriptedHost&)> act;
};

// One run of the host script. The screen must still be there at stillThereAt and be gone at
// goneBy, which are set close together to pin down the moment it leaves.
struct LifetimeCase {
    const char* name;
    bool isCross;
    // What the host answers when it is asked to show an ad. The same value is used for both ad
    // types.
    bool grant;
    std::vector<HostStep> steps;
    double stillThereAt;  // seconds after laying
    double goneBy;
};

void PrintTo(const LifetimeCase& c, std::ostream* out) {
    *out << c.name;
}

class AdsLoadingLifetimeTest : public AdsLoadingLayerTest,
                               public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(AdsLoadingLifetimeTest, TheScreenGoesWhenTheAdIsResolvedOrTheLimitIsReached) {
    const LifetimeCase& c = GetParam();
    // Set before the request, because the screen asks the host for its ad in the very frame that
    // lays it.
    host().grantInterstitial = host().grantCrosspromo = c.grant;
    request(c.isCross);
    ASSERT_EQ(screens(), 1);
    // Step times count from the moment the screen is laid. The queued calls hold references to the
    // steps, which stay valid because the test parameter outlives the test body.
    const double laid = m_director.seconds();
    for (const HostStep& step : c.steps)
        m_director.at(laid + step.at, [this, &step] { step.act(host()); });

    m_director.runUntil(laid + c.stillThereAt);
    EXPECT_EQ(screens(), 1) << "still there at " << c.stillThereAt << " s";
    EXPECT_EQ(m_iDone, 0);
    m_director.runUntil(laid + c.goneBy);
    EXPECT_EQ(screens(), 0) << "gone by " << c.goneBy << " s";
    // The notification comes once per screen, even when several reports arrived on the way.
    EXPECT_EQ(m_iDone, 1);
    EXPECT_EQ(AdLoadingLayerBase::getCurrent(), nullptr);
    EXPECT_EQ(host().delegate, nullptr);
    // An ad on screen stops the frame loop, so it has to be running again once the screen is gone.
    EXPECT_TRUE(m_director.director()->isAnimating());
}

const auto failed = [](int type) { return [type](ScriptedHost& h) { h.reportFailed(type); }; };
const auto shown = [](int type) { return [type](ScriptedHost& h) { h.reportShown(type); }; };
const auto dismissed = [](int type) { return [type](ScriptedHost& h) { h.reportDismissed(type); }; };
const auto loaded = [](int type) { return [type](ScriptedHost& h) { h.reportLoaded(type); }; };

// An ad that is shown lifts the five second limit: closed at 9 s, the screen leaves by 9.05 s. The
// last case waits for a cross-promotion and gets only interstitial reports. They change nothing,
// and the screen leaves at 5 s as if the host had never answered.
INSTANTIATE_TEST_SUITE_P(
    Hosts, AdsLoadingLifetimeTest,
    ::testing::Values(
        // The clock starts on a whole second: the fifth step comes after 5 s.
        LifetimeCase{"NeverAnswers", false, false, {}, 4.95, 5.05},
        LifetimeCase{"FailsAtOnce", false, false, {{0.0, failed(kInterstitial)}}, 0.0, 0.05},
        LifetimeCase{"CrossFailsAtOnce", true, false, {{0.0, failed(kCrosspromo)}}, 0.0, 0.05},
        LifetimeCase{"ShownUntilClosedPastTheLimit",
                     false,
                     true,
                     {{1.0, shown(kInterstitial)}, {9.0, dismissed(kInterstitial)}},
                     8.9,
                     9.05},
        LifetimeCase{
            "ShownAfterLoading",
            false,
            false,
            {{1.0, loaded(kInterstitial)}, {1.5, shown(kInterstitial)}, {6.0, dismissed(kInterstitial)}},
            5.9,
            6.05},
        LifetimeCase{
            "OtherTypeChangesNothing",
            true,
            false,
            {{0.5, failed(kInterstitial)}, {1.0, shown(kInterstitial)}, {2.0, dismissed(kInterstitial)}},
            4.95,
            5.05}),
    [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
    double startFraction;  // where in its second the wall clock is when the screen is laid
    double lastThere;      // seconds after laying
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << "start at +" << c.startFraction << " s";
}

class AdsLoadingWholeSecondTest : public AdsLoadingLayerTest,
                                  public ::testing::WithParamInterface<OffsetCase> {};

// The limit is compared in whole seconds, so the fraction at the start shortens the wait. Laid at
// +0.5 s, the screen sees the fifth change of second after 4.5 s; laid at +0.9 s, after 4.1 s.
TEST_P(AdsLoadingWholeSecondTest, TheLimitCountsWholeSecondsOfTheWallClock) {
    const OffsetCase& c = GetParam();
    // The clock has to move before the request, since the screen notes its start time when it is
    // laid.
    m_director.clock().advanceSeconds(c.startFraction);
    request(false);
    const double laid = m_director.seconds();
    // Looks 0.05 s before and 0.05 s after the expected moment, which leaves room for the length
    // of a frame.
    m_director.runUntil(laid + c.lastThere - 0.05);
    EXPECT_EQ(screens(), 1);
    m_director.runUntil(laid + c.lastThere + 0.05);
    EXPECT_EQ(screens(), 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AdsLoadingWholeSecondTest,
                         ::testing::Values(OffsetCase{0.0, 5.0}, OffsetCase{0.5, 4.5}, OffsetCase{0.9, 4.1}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(AdsLoadingLayerTest, TwoRequestsShareOneScreenAndTheSecondRestartsIt) {
    request(false);
    AdLoadingLayerBase* first = AdLoadingLayerBase::getCurrent();
    m_director.runSeconds(3.0);
    // The existing screen is used again: it takes the new z-order and ad type and starts its clock
    // anew.
    request(true, nullptr, 2);
    EXPECT_EQ(screens(), 1);
    EXPECT_EQ(AdLoadingLayerBase::getCurrent(), first);
    EXPECT_EQ(first->getLocalZOrder(), 2);
    EXPECT_EQ(host().calls, (std::vector<std::string>{"showInterstitial", "showCrosspromo"}));

    // Seven seconds after the first request but only four after the second, so the limit of five
    // is not reached.
    m_director.runSeconds(4.0);
    EXPECT_EQ(screens(), 1) << "its clock started again";
    // The first ad's failure arrives late. The screen has moved on to the other type and must
    // ignore it.
    host().reportFailed(kInterstitial);
    m_director.runFrames(2);
    EXPECT_EQ(screens(), 1) << "now waiting for the cross-promotion";
    host().reportFailed(kCrosspromo);
    m_director.runFrames(2);
    EXPECT_EQ(screens(), 0);
}

TEST_F(AdsLoadingLayerTest, ARequestBeforeTheEndStepKeepsTheScreen) {
    request(false);
    host().reportFailed(kInterstitial);
    // The time check queues the end; the next request comes before that step runs.
    AdLoadingLayerBase* screen = AdLoadingLayerBase::getCurrent();
    // Called directly to fix the order: the end is queued first, and the new load comes before any
    // frame can run it. The queued end must then do nothing, so the screen stays and no done
    // notification is posted.
    screen->_taskDone();
    screen->loadAd(false);
    m_director.runFrames(3);
    EXPECT_EQ(screens(), 1);
    EXPECT_EQ(m_iDone, 0);
}

TEST_F(AdsLoadingLayerTest, NothingIsLaidWhileAnAdIsShowing) {
    VornAds::isInterstitialShowing = true;
    request(false);
    EXPECT_EQ(screens(), 0);
    // The host is not asked for a second ad either.
    EXPECT_TRUE(host().calls.empty());
}

TEST_F(AdsLoadingLayerTest, LoadedReportsShowTheAdOnlyWhileWaitingForIt) {
    host().grantInterstitial = true;
    request(false);
    // The ad is already on screen, so a loaded report must not ask for it again and the count
    // stays at one.
    host().reportLoaded(kInterstitial);
    EXPECT_EQ(host().count("showInterstitial"), 1u) << "the host showed it at once";

    host().grantInterstitial = false;
    // This time the host refuses, which leaves the screen waiting. A loaded report for the other
    // type is ignored, and one for its own type makes it ask again, taking the count from 2 to 3.
    AdLoadingLayerBase::getCurrent()->loadAd(false);
    host().reportLoaded(kCrosspromo);
    EXPECT_EQ(host().count("showInterstitial"), 2u);
    host().reportLoaded(kInterstitial);
    EXPECT_EQ(host().count("showInterstitial"), 3u);
}

TEST_F(AdsLoadingLayerTest, MinimumTimeHoldsAResolvedScreenAndTheDoneCallbackRuns) {
    request(false);
    AdLoadingLayerBase* screen = AdLoadingLayerBase::getCurrent();
    screen->setLoadingMinTime(2.f);
    // Setting the minimum leaves the maximum at its default of five seconds.
    EXPECT_EQ(screen->getLoadingMaxTime(), 5.f);
    engine::Node* target = engine::Node::create();
    engine::Ref* called = nullptr;
    AdLoadingLayerBase::setLoadingDoneCallback(target, [&called](engine::Ref* t) { called = t; });
    // The ad is resolved almost at once, yet the screen has to stay for its two seconds: it is
    // there at 1.9 s and gone at 2.1 s. The callback then receives the target it was registered
    // with.
    host().reportFailed(kInterstitial);
    m_director.runSeconds(1.9);
    EXPECT_EQ(screens(), 1);
    m_director.runSeconds(0.2);
    EXPECT_EQ(screens(), 0);
    EXPECT_EQ(called, target);
}

}  // namespace
