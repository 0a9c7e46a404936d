#pragma once

#include "desktop/host/Options.h"

namespace engine {
class Application;
}

// Plays the game in a resizable SDL2 window with an OpenGL ES 2.0 context (8 stencil bits for
// clipping nodes): one director frame per 1/60 s of real time, vsync where available; the
// drawable size in pixels is the GL view's frame size, so the no-border policy crops as on a
// phone. Minimising or losing focus sends the game to the background; closing the window or the
// game ending itself ends the run.
class WindowHost {
public:
    explicit WindowHost(const Options& options) : m_options(options) {}

    // The exit status: 0 after a normal end, 1 when the window or GL context cannot be made; with
    // --autoplay or --monkey, RunDriver's status.
    int run(engine::Application& app);

private:
    const Options& m_options;
};
