#pragma once

#include <SDL.h>

namespace vfpeers {

// A 1024 x 768 SDL window with an OpenGL ES 2.0 context, vsync off: the screen the raw GLES2 program
// and our engine draw to, so both pay the same driver and present costs.
class SdlGlesWindow {
public:
    SdlGlesWindow() = default;
    ~SdlGlesWindow();
    SdlGlesWindow(const SdlGlesWindow&) = delete;
    SdlGlesWindow& operator=(const SdlGlesWindow&) = delete;

    // False with a message on stderr.
    bool open(const char* title);
    // Presents the frame and drains window events.
    void present();

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

}  // namespace vfpeers
