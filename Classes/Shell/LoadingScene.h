#pragma once

#include "Shell/GameLayerBase.h"

namespace engine {
class Scene;
}

// The splash scene: its picture grows from nothing, and after 3 s the game moves on.
class LoadingScene : public GameLayerBase {
public:
    // A new scene holding the initialised layer, or null if the layer fails.
    static engine::Scene* create();

    const char* getClassName() const override { return "LoadingScene"; }
    bool init() override;
    void onEnterTransitionDidFinish() override;

private:
    LoadingScene() = default;
    void loadingCallBack(float dt);
};
