#pragma once

#include "Shell/ButtonsDelegate.h"
#include "Shell/GameLayerBase.h"
#include "engine/base/Geometry.h"

class ButtonsLayer;

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The sleep cut scene: the view zooms in on the sleeping dog, the alarm wakes it, a notice pulses
// while the view pans across and back, and 9 s after the entering transition the footprint-tracking
// scene follows. Runs on one-shot timers of the layer; the player's touches change nothing.
class SleepLayer : public GameLayerBase, public ButtonsDelegate {
public:
    // The tag of the notice's pulse.
    static constexpr int kPulseActionTag = 79971;

    // A new scene holding a new sleep layer, or null if the layer fails.
    static engine::Scene* scene();
    // Null if initialisation fails.
    static SleepLayer* create();

    const char* getClassName() const override { return "SleepLayer"; }
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // The alarm stops whatever way the scene is left.
    void onExit() override;

    // The bar's buttons do their own work here.
    void onButtonClicked(engine::Node* node) override;

    // The parts, for tests; the dog and the notice are null when the background is missing.
    ButtonsLayer* getButtonsLayer() const { return m_pButtons; }
    engine::Sprite* getBackground() const { return m_pBg; }
    engine::Sprite* getDog() const { return m_pDog; }
    engine::Sprite* getNotice() const { return m_pNotice; }
    const engine::Vec2& getPanOffset() const { return m_panOffset; }

private:
    SleepLayer() = default;
    void _loadFile();
    void _startAnimation();
    void _zzzAnimation();
    void _wakeUp();
    void _normalScale();
    void _showHint();
    void _nextScene();

    ButtonsLayer* m_pButtons = nullptr;
    engine::Sprite* m_pDog = nullptr;
    engine::Sprite* m_pNotice = nullptr;
    // Worked out when the zoom starts; the pan away and back reuse it.
    engine::Vec2 m_panOffset;
};
