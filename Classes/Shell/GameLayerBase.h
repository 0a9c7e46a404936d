#pragma once

#include "Shell/DialogCallback.h"
#include "Shell/KeypadDelegate.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

// Base of every scene layer: a background laid out on the design area, the back key while on the
// stage, pausing on "PauseGame" / "ResumeGame" and freezing the frame loop under a full-screen ad.
class GameLayerBase : public engine::Layer, public DialogCallback, public KeypadDelegate {
public:
    const char* getClassName() const override { return "GameLayerBase"; }

    // The start-over confirmation.
    void keyBackClicked() override;
    // Initialises the layer and adds the background centred on the design area at the real design
    // scale. A missing picture leaves the scene without a background; only a failing layer gives false.
    virtual bool initWithBgFileName(const char* file);
    // "Stay": the music and effects stopped for the question start again.
    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;
    // Pause (resume) the timers and actions of the layer and its background; other children go on.
    virtual void onPause();
    virtual void onResume();
    // Freeze (restart) the whole frame loop while an interstitial ad covers the game.
    virtual void adsShow();
    virtual void adsDismiss();

    void onEnter() override;
    void onExit() override;

protected:
    GameLayerBase() = default;

    engine::Sprite* m_pBg = nullptr;
};
