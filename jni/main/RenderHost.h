#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/core/Director.h"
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
    // re-created, so GL resources are restored.
    void surfaceReady(int width, int height);
    void renderFrame();
    void touch(engine::TouchPhase phase, int id, float x, float y);
    void backKey();
    void enterBackground();
    void enterForeground();

    // True on the render thread once the game runs; otherwise logs why entry is ignored.
    bool accepts(const char* entryPoint) const;

private:
    RenderHost();
    ~RenderHost();
    void launch(int width, int height);
    void restoreContext();

    std::thread::id m_renderThread;
    engine::GLView m_view;
    std::unique_ptr<engine::EglOffscreenContext> m_offscreen;
    std::unique_ptr<engine::Gles2Renderer> m_renderer;
    std::unique_ptr<AppDelegate> m_app;
};
