#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "RepeatedErrorLog.h"
#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/core/GLView.h"

class AppDelegate;
namespace engine {
class EglOffscreenContext;
class Gles2Renderer;
}  // namespace engine

// What the host's GL renderer drives: the surface, the game's application object, frames, input and
// the background/foreground call-ins. The thread of an accepted surfaceReady is the render thread
// until it ends (a GLSurfaceView's GL thread ends with its activity); the next surfaceReady from any
// thread then claims it and the game goes on there. The claim is atomic: of two threads racing, one
// wins and the other is refused. Calls from any other thread, and calls while no thread holds the
// claim, are logged (repeats counted, see RepeatedErrorLog) and ignored.
class RenderHost {
public:
    static RenderHost* getInstance();

    // Where the game's data files are and where it may write (settings, photos' copies).
    void setPaths(const std::string& resourceRoot, const std::string& writableDir);
    // First call: sets up the view and renderer and launches the game. Later calls: the GL context was
    // re-created (on the same thread, or on a new GL thread after the old one ended), so GL resources
    // are restored (and a new size is laid out for, as resize does).
    void surfaceReady(int width, int height);
    // The surface changed size with the same context (rotation, split screen, a fold): the game lays itself
    // out for it; nothing is reloaded and the game is not told it came back.
    void resize(int width, int height);
    // Steps the game by the clock in whole 1/60 s frames (a few at most after a stall), then draws once;
    // with no frame due it draws the same frame again. True once, after the frame in which the game
    // ended (the player quit): the host should then finish its activity.
    bool renderFrame();
    void touch(engine::TouchPhase phase, int id, float x, float y);
    void backKey();
    void enterBackground();
    void enterForeground();
    // Pixels of the surface's edges that cutouts or rounded corners hide. Before the game runs they are
    // kept for its start; then they go to the application (render thread only).
    void setSafeInsets(int left, int top, int right, int bottom);

    // True on the render thread once the game runs; otherwise logs why entry is ignored.
    bool accepts(const char* entryPoint);
    // Logs a host's misuse of an entry point, repeats counted.
    RepeatedErrorLog& contractErrors() { return m_contractErrors; }

    // Seconds of a monotonic clock. For tests only: the library's entry points never change it. An empty
    // clock restores the system's; either way pacing starts over from the clock's now.
    using Clock = std::function<double()>;
    void setClockForTests(Clock clock);

private:
    struct Insets {
        int left, top, right, bottom;
    };
    enum class Away { None, Background, Foreground };

    RenderHost();
    ~RenderHost();
    // Makes the calling thread the render thread unless another holds it; false (logged) if one does.
    // A render thread sent to the background has given up its surface: a new thread takes over.
    bool claimRenderThread(const char* entryPoint);
    // No live render thread: none, or one that went to the background (its thread may still be ending).
    bool renderThreadGone() const;
    static void renderThreadEnded(void* host);
    // Between one render thread's end and the next one's surface, the latest background or foreground
    // call-in waits for that surface; true when held.
    bool heldForNextThread(Away away);
    void launch(int width, int height);
    // The screen framebuffer for the context current now, drawing offscreen when the host made none.
    unsigned attachScreen(int width, int height);
    void reportStencil();
    void restoreContext(bool newThread, int width, int height);
    // Resizes the offscreen screen (if drawing offscreen) and tells the game.
    void applySize(int width, int height);
    double now() const;

    std::atomic<std::thread::id> m_renderThread{};
    std::atomic<bool> m_running{false};
    std::atomic<Away> m_heldAway{Away::None};
    // Set while the render thread's game is in the background.
    std::atomic<bool> m_ownerAway{false};
    engine::GLView m_view;
    std::unique_ptr<engine::EglOffscreenContext> m_offscreen;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
    std::unique_ptr<AppDelegate> m_app;
    Clock m_clock;
    engine::FramePacer m_pacer{0.0};
    bool m_endReported = false;
    RepeatedErrorLog m_contractErrors;
    std::mutex m_insetsMutex;
    std::optional<Insets> m_pendingInsets;
};
