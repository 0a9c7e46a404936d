#pragma once

#include <vector>

#include "autoplay/ScriptEvent.h"
#include "desktop/host/Options.h"

namespace engine {
class Application;
}

// Plays the game in a resizable SDL2 window with an OpenGL ES 2.0 context (8 stencil bits for
// clipping nodes): one director frame per 1/60 s of real time, vsync where available; the
// drawable size in pixels is the GL view's frame size, so the no-border policy crops as on a
// phone. A resized window lays the game out again (Application::resizeScreen). Minimising or losing
// focus sends the game to the background; closing the window or the game ending itself ends the run.
// A script and dumps run on game time (frame n at n/60 s); a script's resize resizes the window.
class WindowHost {
public:
    WindowHost(const Options& options, std::vector<ScriptEvent> script)
        : m_options(options), m_script(std::move(script)) {}

    // The exit status: 0 after a normal end, 1 when the window or GL context cannot be made; with
    // --autoplay or --monkey, RunDriver's status.
    int run(engine::Application& app);

private:
    const Options& m_options;
    std::vector<ScriptEvent> m_script;
};
