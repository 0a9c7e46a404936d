#pragma once

// Receives the host's ad callbacks, on the render thread. Every operation does nothing by default.
// The virtual slot order is part of the contract with the host build.
class VornAdsDelegate {
public:
    virtual void onBannerLoadSuccessfully() {}
    virtual void onBannerLoadFailed(int /*errorCode*/) {}
    virtual void onBannerClicked() {}
    virtual void onBannerDismissed() {}
    virtual void onInterstitialAdLoaded(int /*adType*/) {}
    virtual void onInterstitialAdFailed(int /*errorCode*/, int /*adType*/) {}
    virtual void onInterstitialShown(int /*adType*/) {}
    virtual void onInterstitialDismissed(int /*adType*/) {}
    virtual ~VornAdsDelegate() = default;
};
