#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/core/GLView.h"

class AppDelegate;
namespace engine {
class EglOffscreenContext;
class Gles2Renderer;
}  // namespace engine

// What the host's GL renderer drives: the surface, the game's application object, frames, input and
// the background/foreground call-ins. The thread of the first surfaceReady is the render thread;
// calls from any other thread, and calls before the surface exists, are logged and ignored.
class RenderHost {
public:
    static RenderHost* getInstance();

    // Where the game's data files are and where it may write (settings, photos' copies).
    void setPaths(const std::string& resourceRoot, const std::string& writableDir);
    // First call: sets up the view and renderer and launches the game. Later calls: the GL context was
    // re-created, so GL resources are restored (and a new size is laid out for, as resize does).
    void surfaceReady(int width, int height);
    // The surface changed size with the same context (rotation, split screen, a fold): the game lays itself
    // out for it; nothing is reloaded and the game is not told it came back.
    void resize(int width, int height);
    // Steps the game by the clock in whole 1/60 s frames (a few at most after a stall), then draws once;
    // with no frame due it draws the same frame again.
    void renderFrame();
    void touch(engine::TouchPhase phase, int id, float x, float y);
    void backKey();
    void enterBackground();
    void enterForeground();

    // True on the render thread once the game runs; otherwise logs why entry is ignored.
    bool accepts(const char* entryPoint) const;

    // Seconds of a monotonic clock. For tests only: the library's entry points never change it. An empty
    // clock restores the system's; either way pacing starts over from the clock's now.
    using Clock = std::function<double()>;
    void setClockForTests(Clock clock);

private:
    RenderHost();
    ~RenderHost();
    void launch(int width, int height);
    void restoreContext();
    // Resizes the offscreen screen (if drawing offscreen) and tells the game.
    void applySize(int width, int height);
    double now() const;

    std::thread::id m_renderThread;
    engine::GLView m_view;
    std::unique_ptr<engine::EglOffscreenContext> m_offscreen;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
    std::unique_ptr<AppDelegate> m_app;
    Clock m_clock;
    engine::FramePacer m_pacer{0.0};
};
