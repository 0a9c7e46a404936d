#pragma once

#include <functional>
#include <memory>

#include "Shell/VornAds.h"
#include "Shell/VornAdsDelegate.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

// The logic of the interstitial loading screen: asks the host for a full-screen ad, listens to its
// ad callbacks, and removes itself once the ad was shown and closed, failed, or did not come within
// the time limit (counted in whole seconds of the wall clock). One screen exists at a time; a second
// request reuses it. A subclass supplies the picture.
class AdLoadingLayerBase : public engine::Layer, public VornAdsDelegate {
public:
    enum AdType { kAdTypeInterstitial = 0, kAdTypeCrosspromo = 1 };
    using DoneSelector = std::function<void(engine::Ref* target)>;

    // Lays a screen of type T over the scene on the next frame (after a scene change the caller may
    // just have asked for), under `parent` or else the running scene; nothing while an ad is showing.
    template <class T>
    static void showLoading(bool isCross, engine::Node* parent, int zOrder);

    // The screen that exists now, or null.
    static AdLoadingLayerBase* getCurrent() { return s_pCurrent; }
    // Called when a screen is done; cleared when a screen goes.
    static void setLoadingDoneCallback(engine::Ref* target, DoneSelector selector);

    ~AdLoadingLayerBase() override;
    const char* getClassName() const override { return "AdLoadingLayerBase"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Starts (or restarts) a request: cross-promotion or interstitial.
    void loadAd(bool isCross);

    void onInterstitialAdFailed(int errorCode, int adType) override;
    void onInterstitialShown(int adType) override;
    void onInterstitialAdLoaded(int adType) override;
    void onInterstitialDismissed(int adType) override;

    virtual void _timeCheckSchedule(float dt);
    virtual void _adLoadInTime();
    virtual void _adLoadTimeOut();
    virtual void _taskDone();
    virtual void _taskDoneCall();
    virtual float getLoadingMaxTime() const { return m_fMaxTime; }
    virtual void setLoadingMaxTime(float seconds) { m_fMaxTime = seconds; }
    virtual float getLoadingMinTime() const { return m_fMinTime; }
    virtual void setLoadingMinTime(float seconds) { m_fMinTime = seconds; }

protected:
    AdLoadingLayerBase() = default;

private:
    // What showLoading hands to the next frame; the parent is kept alive until then.
    struct Request {
        bool isCross = false;
        int zOrder = 0;
        std::shared_ptr<engine::Node> parent;
    };
    template <class T>
    static void _showLoading(const Request& request);
    void startTimeCheck();

    static AdLoadingLayerBase* s_pCurrent;
    static engine::Ref* s_pDoneTarget;
    static DoneSelector s_doneSelector;

    float m_fMaxTime = 5.f;
    float m_fMinTime = 0.f;
    engine::WallTime m_startTime;
    int m_iAdType = kAdTypeInterstitial;
    bool m_bWaitingForLoad = false;
    bool m_bAdShowing = false;
    bool m_bDismissPending = false;
    bool m_bAdResolved = false;
};

template <class T>
void AdLoadingLayerBase::showLoading(bool isCross, engine::Node* parent, int zOrder) {
    if (VornAds::isInterstitialShowing) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) {
        engine::log("AdLoadingLayerBase::showLoading: no running scene, no loading screen");
        return;
    }
    Request request{isCross, zOrder, nullptr};
    if (parent) {
        parent->retain();
        request.parent.reset(parent, [](engine::Node* node) { node->release(); });
    }
    running->runAction(engine::CallFunc::create([request] { _showLoading<T>(request); }));
}

template <class T>
void AdLoadingLayerBase::_showLoading(const Request& request) {
    if (!s_pCurrent) {
        T* screen = T::create();
        if (!screen) return;
        engine::Node* parent =
            request.parent ? request.parent.get() : engine::Director::getInstance()->getRunningScene();
        if (!parent) {
            engine::log("AdLoadingLayerBase::_showLoading: no scene to lay the loading screen over");
            return;
        }
        parent->addChild(screen);
    }
    s_pCurrent->setLocalZOrder(request.zOrder);
    s_pCurrent->loadAd(request.isCross);
}
