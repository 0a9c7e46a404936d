#pragma once

class VornAdsDelegate;

// The desktop's ad service behind VornAds. Without ads every request fails at once: the show call
// answers false and the delegate hears of the failure. With demo ads a full-screen request is
// granted and the host shows a stand-in ad for 3 s. The report operations are the host's ad
// callbacks and take the same steps as the Android bridge: the interstitial flag, the delegate,
// then the game-wide notification.
class DesktopAdHost {
public:
    enum class Mode { NoAds, DemoAds };
    // Counted in host frames (3 s at 60 per second) so that headless runs repeat exactly.
    static constexpr int kDemoAdFrames = 180;
    // What a refused request reports: there is no ad to show.
    static constexpr int kNoFillError = 3;

    static DesktopAdHost* getInstance();

    void setMode(Mode mode) { m_mode = mode; }
    // Not owned; null clears it.
    void setDelegate(VornAdsDelegate* delegate) { m_delegate = delegate; }

    // VornAds::showInterstitial (type 0) and VornAds::showCrosspromo (type 1).
    bool showFullScreen(int adType);
    // The desktop has no banner: the request fails at once.
    void requestBanner();

    // One host frame, run before the director's. A granted ad is reported shown on the next frame
    // (a real host answers later too), stays for kDemoAdFrames frames, then is reported dismissed.
    void tick();
    bool isShowingDemoAd() const { return m_demo == Demo::Showing; }
    int demoAdFramesLeft() const { return m_framesLeft; }

    void reportLoaded(int adType);
    void reportFailed(int errorCode, int adType);
    void reportShown(int adType);
    void reportDismissed(int adType);

private:
    enum class Demo { None, Granted, Showing };

    Mode m_mode = Mode::NoAds;
    VornAdsDelegate* m_delegate = nullptr;
    Demo m_demo = Demo::None;
    int m_demoType = 0;
    int m_framesLeft = 0;
};
