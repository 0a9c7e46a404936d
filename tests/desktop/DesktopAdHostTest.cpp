/*
 * Checks the desktop ad host by comparing one ordered list of what it reported. A test creates an
 * AdJournal, which hooks itself in as delegate and observer, then drives the host through VornAds
 * requests and tick(), or through its report calls directly. The host, the notification center and
 * the interstitial flag are shared by the tests, so the journal's destructor unhooks itself and
 * resets them for the next one.
 */
#include "desktop/services/DesktopAdHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "Shell/VornAdsDelegate.h"
#include "engine/core/NotificationCenter.h"

namespace {

using Calls = std::vector<std::string>;

// Records the delegate calls and the ad notifications in one list, with the interstitial flag
// as each one saw it.
class AdJournal : public VornAdsDelegate {
public:
    Calls calls;

    AdJournal() {
        auto* center = engine::NotificationCenter::getInstance();
        for (const char* name : {kAdNotifyInterstitialShown, kAdNotifyInterstitialDismissed})
            center->addObserver(this, name, [this, name](engine::Ref*) { add(std::string("post ") + name); });
        DesktopAdHost::getInstance()->setDelegate(this);
    }
    // The observers capture this, so they must go before the journal does. The flag is lowered
    // because a test may end with an ad still reported as shown, and the mode returns to NoAds,
    // which the first test relies on without setting it.
    ~AdJournal() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        DesktopAdHost::getInstance()->setDelegate(nullptr);
        DesktopAdHost::getInstance()->setMode(DesktopAdHost::Mode::NoAds);
        VornAds::isInterstitialShowing = false;
    }

    void onBannerLoadFailed(int code) override { add("banner failed " + std::to_string(code)); }
    void onInterstitialAdLoaded(int type) override { add("loaded " + std::to_string(type)); }
    void onInterstitialAdFailed(int code, int type) override {
        add("failed " + std::to_string(code) + " " + std::to_string(type));
    }
    void onInterstitialShown(int type) override { add("shown " + std::to_string(type)); }
    void onInterstitialDismissed(int type) override { add("dismissed " + std::to_string(type)); }

private:
    // The flag is read at the moment of the call, so "shown 0 [on]" proves it went up before the
    // delegate heard, and a plain "dismissed 0" that it was already down.
    void add(const std::string& what) {
        calls.push_back(what + (VornAds::isInterstitialShowing ? " [on]" : ""));
    }
};

// In an interstitial failure the code comes first and then the type asked for: 0 from
// showInterstitial, 1 from showCrosspromo.
TEST(DesktopAdHostNoAds, EveryRequestFailsAtOnce) {
    AdJournal journal;
    EXPECT_FALSE(VornAds::showInterstitial());
    EXPECT_FALSE(VornAds::showCrosspromo());
    VornAds::requestAds();
    VornAds::removeAds();
    DesktopAdHost::getInstance()->tick();
    EXPECT_EQ(journal.calls, (Calls{"failed 3 0", "failed 3 1", "banner failed 3"}));
    EXPECT_FALSE(VornAds::isInterstitialShowing);
    EXPECT_FALSE(DesktopAdHost::getInstance()->isShowingDemoAd());
}

TEST(DesktopAdHostDemo, ShowsTheStandInForThreeSecondsThroughTheHostCallbacks) {
    AdJournal journal;
    DesktopAdHost* host = DesktopAdHost::getInstance();
    host->setMode(DesktopAdHost::Mode::DemoAds);
    EXPECT_TRUE(VornAds::showInterstitial());
    // The request is only accepted at this point; the ad goes up on the next tick.
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_FALSE(host->isShowingDemoAd());

    host->tick();
    EXPECT_EQ(journal.calls, (Calls{"shown 0 [on]", "post kAdNotifyInterstitialShown [on]"}));
    EXPECT_TRUE(host->isShowingDemoAd());
    EXPECT_EQ(host->demoAdFramesLeft(), DesktopAdHost::kDemoAdFrames);

    // Starts at 1, so it makes kDemoAdFrames - 1 ticks and leaves 1 frame on the countdown; the
    // tick after the checks takes the ad down.
    for (int frame = 1; frame < DesktopAdHost::kDemoAdFrames; ++frame)
        host->tick();
    EXPECT_TRUE(host->isShowingDemoAd());
    EXPECT_EQ(host->demoAdFramesLeft(), 1);
    host->tick();
    EXPECT_FALSE(host->isShowingDemoAd());
    EXPECT_FALSE(VornAds::isInterstitialShowing);
    EXPECT_EQ(journal.calls, (Calls{"shown 0 [on]", "post kAdNotifyInterstitialShown [on]", "dismissed 0",
                                    "post kAdNotifyInterstitialDismissed"}));
}

// The crosspromo, type 1, holds the host from its request to its dismissal. Both refusals carry
// type 0, the type that was refused, and only the second has [on], because the first comes before
// the tick that shows the ad.
TEST(DesktopAdHostDemo, ARequestWhileOneIsOnItsWayFails) {
    AdJournal journal;
    DesktopAdHost* host = DesktopAdHost::getInstance();
    host->setMode(DesktopAdHost::Mode::DemoAds);
    ASSERT_TRUE(VornAds::showCrosspromo());
    EXPECT_FALSE(VornAds::showInterstitial());
    host->tick();
    EXPECT_FALSE(VornAds::showInterstitial());
    for (int frame = 0; frame < DesktopAdHost::kDemoAdFrames; ++frame)
        host->tick();
    EXPECT_EQ(journal.calls,
              (Calls{"failed 3 0", "shown 1 [on]", "post kAdNotifyInterstitialShown [on]", "failed 3 0 [on]",
                     "dismissed 1", "post kAdNotifyInterstitialDismissed"}));
}

TEST(DesktopAdHostReports, TakeTheBridgeStepsAndADismissalWithoutAShowLeavesTheFlagOff) {
    AdJournal journal;
    DesktopAdHost* host = DesktopAdHost::getInstance();
    // The report calls take effect without a tick; loaded and failed reach the delegate but post
    // no notification.
    host->reportDismissed(0);
    host->reportLoaded(1);
    host->reportFailed(7, 1);
    host->reportShown(0);
    EXPECT_EQ(journal.calls, (Calls{"dismissed 0", "post kAdNotifyInterstitialDismissed", "loaded 1",
                                    "failed 7 1", "shown 0 [on]", "post kAdNotifyInterstitialShown [on]"}));
}

TEST(DesktopAdHostReports, WithoutADelegateOnlyTheFlagAndTheNotificationsHappen) {
    AdJournal journal;
    // Must follow the journal's constructor, which sets the delegate; its observers stay
    // registered.
    DesktopAdHost::getInstance()->setDelegate(nullptr);
    DesktopAdHost::getInstance()->reportShown(0);
    EXPECT_TRUE(VornAds::isInterstitialShowing);
    EXPECT_EQ(journal.calls, (Calls{"post kAdNotifyInterstitialShown [on]"}));
}

}  // namespace
