#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Scene.h"

namespace engine {

class LayerColor;

// Replaces the running scene through a colour (black by default). When the director switches to it,
// the outgoing scene gets onExitTransitionDidStart and the incoming scene enters the stage at once;
// both stay on the stage. Over the first half a colour layer fades in over the outgoing scene, over the
// second half it fades out over the incoming one. At the end the outgoing scene leaves the stage and
// is cleaned up, the incoming scene gets onEnterTransitionDidFinish and becomes the running scene.
// Touches are not dispatched meanwhile; keys are.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B::black());
    ~TransitionFade() override;
    const char* getClassName() const override { return "TransitionFade"; }

    bool takeOver(Scene* outgoing) override;
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    const Scene* getShownScene() const override;

    float getDuration() const { return m_duration; }
    Scene* getIncomingScene() const { return m_in; }
    Scene* getOutgoingScene() const { return m_out; }
    // Whether the second half has begun (the incoming scene is the one drawn).
    bool isShowingIncoming() const { return m_showingIncoming; }

protected:
    TransitionFade() = default;
    bool initWithDuration(float duration, Scene* incoming, const Color3B& color);

private:
    void finish();
    void resumeTouches();

    Scene* m_in = nullptr;
    Scene* m_out = nullptr;
    LayerColor* m_fade = nullptr;
    float m_duration = 0.f;
    float m_elapsed = 0.f;
    bool m_showingIncoming = false;
    bool m_incomingWasRunning = false;
    bool m_touchesSuspended = false;
    bool m_touchesWereOn = true;
    bool m_finished = false;
};

}  // namespace engine
