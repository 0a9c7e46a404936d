#pragma once

#include <optional>

#include "engine/core/Application.h"

namespace engine {
class GLView;
}

// The game's application object: configures the engine at launch and shows the splash scene;
// pauses everything in the background and, on coming back, lays the loading screen over the scene.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    // Stops loading pictures ahead: nothing of the game runs once it is gone.
    ~AppDelegate() override;

    // A fixed random seed instead of the launch time, for repeatable runs; nullopt restores the time.
    // Takes effect at the next launch.
    static void setRandomSeedOverride(std::optional<long> seed);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

protected:
    void applicationScreenSizeChanged() override;

private:
    // The layout rule for the view's frame size: the design area enlarged to the real design area, which
    // becomes the view's design resolution with no border.
    static void layOutForFrame(engine::GLView& view);
};
