#pragma once

#include <emscripten/html5.h>

#include <array>
#include <memory>

#include "desktop/host/Options.h"
#include "engine/core/FramePacer.h"
#include "engine/core/GLView.h"
#include "web/host/PackGate.h"
#include "web/host/WebInput.h"
#include "web/host/WebStorage.h"

class AppInput;
class DemoAdOverlay;
class GameSession;
class RunDriver;

namespace engine {
class Application;
class Gles2Renderer;
}  // namespace engine

// Plays the game in the page: a WebGL 1 context on the canvas that fills the page, one director
// frame per 1/60 s of real time from the browser's animation frames, the page's input as touches
// and the back key (Escape, Backspace, the browser's back), the page hidden or shown as background
// and foreground, a resized window as a new frame size (capped to what the browser can draw), the
// page's safe-area insets as the game's. A lost WebGL context pauses the frames until the browser
// gives it back, then the game's GL objects are made again. The settings folder lives in IndexedDB;
// the game starts once it has been read back, and leaves the loading scene once the rest of the
// pack is in (PackGate). Quitting leaves the page on a goodbye screen.
class WebHost {
public:
    WebHost(Options options, engine::Application& app);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes the context and starts the frame loop; false (with a log line) when WebGL is missing.
    bool start();
    // The browser's back: the page keeps one history entry of its own to catch it.
    void back();
    // The browser took the WebGL context away, or gave it back.
    void contextLost();
    void contextRestored();

private:
    static void frame(void* self);
    static EM_BOOL onResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    bool launch();
    void step();
    void resize();
    // Sets the canvas to `width` x `height` pixels or, where the browser's drawing buffer would be
    // smaller, to the largest size of the same shape that it holds (written back).
    void fitCanvas(int& width, int& height);
    void updateSafeArea();
    void stop(int status);

    Options m_options;
    engine::Application& m_app;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
    engine::GLView m_view;
    WebInput m_input;
    WebStorage m_storage;
    PackGate m_gate;
    std::unique_ptr<GameSession> m_session;
    std::unique_ptr<AppInput> m_driverInput;
    std::unique_ptr<RunDriver> m_driver;
    std::unique_ptr<DemoAdOverlay> m_overlay;
    engine::FramePacer m_pacer{0.0};
    bool m_launched = false;
    bool m_inBackground = false;
    bool m_stopped = false;
    bool m_contextLost = false;
    std::array<int, 4> m_safeArea{};
    std::string m_scene;
};
