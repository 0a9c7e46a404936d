/*
 * Opens an SDL window with a GLES2 context and swaps its buffers each frame. Opening goes in a
 * fixed order (SDL, attributes, window, context), and a failure leaves what was already made in
 * the members. The destructor then frees it in reverse, passing over null handles.
 */
#include "peers/SdlGlesWindow.h"

#include <cstdio>

#include "common/Motion.h"

namespace vfpeers {

SdlGlesWindow::~SdlGlesWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
}

bool SdlGlesWindow::open(const char* title) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    // The attributes must be set before the window is created, since SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                vfbench::kScreenWidth, vfbench::kScreenHeight, SDL_WINDOW_OPENGL);
    if (!m_window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    return true;
}

void SdlGlesWindow::present() {
    SDL_GL_SwapWindow(m_window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

}  // namespace vfpeers
