#pragma once

#include "Shell/AdLoadingLayerBase.h"

// The interstitial loading screen: the loading picture over the whole visible area while the ad
// request is pending. It takes no touches.
class AdsLoadingLayer : public AdLoadingLayerBase {
public:
    static constexpr const char* kPicture = "Content/loading/loadingbg.png";

    // Null if the layer cannot be set up; a missing picture leaves the screen empty.
    static AdsLoadingLayer* create();

    const char* getClassName() const override { return "AdsLoadingLayer"; }
    bool init() override;

private:
    AdsLoadingLayer() = default;

    engine::Size m_size;
};
