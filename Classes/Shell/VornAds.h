#pragma once

class VornAdsDelegate;

// The host's ad service: banner, interstitial and cross-promotion. A stateless handle whose
// operations are static; each host links its own implementation.
class VornAds {
public:
    // Shows the banner.
    static void requestAds();
    // Hides the banner.
    static void removeAds();
    // True only when the host will show a full-screen ad.
    static bool showInterstitial();
    // True only when the host will show its cross-promotion.
    static bool showCrosspromo();
    // The delegate is not owned; null clears it.
    static void setAdsDelegate(VornAdsDelegate* delegate);

    // True between the host's reports of an interstitial shown and dismissed.
    static bool isInterstitialShowing;
};
