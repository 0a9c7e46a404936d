/*
 * Opens an SDL window with a GL context, starts the game session in it and loops until the window
 * closes, the director ends, the time limit is reached or the run driver stops. Each turn drains
 * SDL's events, asks the pacer how many frames are due and plays them one by one, with scripted
 * and driver input ahead of the director's step. Frames played in the same turn share one buffer
 * swap. Each object is declared after those it depends on, so leaving a scope takes them down in
 * reverse order.
 */
#include "desktop/host/WindowHost.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "autoplay/RunDriver.h"
#include "desktop/host/AppInput.h"
#include "desktop/host/DemoAdOverlay.h"
#include "desktop/host/GameSession.h"
#include "desktop/host/SceneDumper.h"
#include "desktop/host/ScriptPlayer.h"
#include "desktop/host/SdlInput.h"
#include "desktop/services/DesktopAdHost.h"
#include "engine/audio/sdl_mixer/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/core/GLView.h"
#include "engine/render/gles2/Gles2Renderer.h"

namespace {

// Covers the early returns of run() as well; declared ahead of the window and the context, it is
// destroyed after both.
struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
};
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
// SDL_GLContext is a void pointer in SDL2, so the unique_ptr holds void and needs this deleter.
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// The counter starts at an arbitrary point, so only the difference between two readings has a
// meaning.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Call it straight after the SDL call that failed, before another one can replace the error text.
// The result serves as run()'s exit status.
int fail(const char* what) {
    std::fprintf(stderr, "velvetfinch: %s: %s\n", what, SDL_GetError());
    return 1;
}

void setFrameSize(SDL_Window* window, engine::GLView& view) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width > 0 && height > 0) view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

// Asks for the drawable size because the event itself gives the size in window units, which differ
// from pixels on HiDPI screens.
void reportResize(SDL_Window* window, engine::Application& app) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    app.resizeScreen(width, height);
}

}  // namespace

int WindowHost::run(engine::Application& app) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    SdlQuit quitSdl;
    // These attributes count only for what is created afterwards, so they must come before the
    // window and the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Velvet Finch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.width,
                         m_options.height, flags));
    if (!window) return fail("cannot open the window");
    std::unique_ptr<void, ContextDeleter> context(SDL_GL_CreateContext(window.get()));
    if (!context) return fail("cannot create an OpenGL ES 2.0 context");
    // Without vsync the pacer's timing alone keeps the 60 frames per second.
    if (SDL_GL_SetSwapInterval(1) != 0) engine::log("WindowHost: no vsync; frames are timed");

    // Needs a current GL context, which SDL_GL_CreateContext has just provided.
    std::unique_ptr<engine::Gles2Renderer> renderer = engine::Gles2Renderer::create(0);
    if (!renderer) {
        std::fprintf(stderr, "velvetfinch: the GLES2 renderer cannot start\n");
        return 1;
    }
    engine::GLView view;
    setFrameSize(window.get(), view);

    long long framesDrawn = 0;
    int status = 0;
    const double start = secondsNow();
    {
        DemoAdOverlay overlay;
        GameSession session(m_options);
        std::string error;
        if (!session.prepare(m_options.mute ? nullptr : std::make_unique<engine::SdlMixerAudioBackend>(),
                             error)) {
            std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
            return 1;
        }
        session.useScreen(view, renderer.get());
        if (!session.launch(app, error)) {
            std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
            return 1;
        }

        engine::Director* director = engine::Director::getInstance();
        DesktopAdHost* ads = DesktopAdHost::getInstance();
        SdlInput input(window.get());
        SDL_Window* sdlWindow = window.get();
        // A scripted resize only asks SDL for a new window size. The app hears of it through the
        // size-changed event in the loop below, just as when the user drags the border.
        AppInput driverInput(
            app, [sdlWindow](int width, int height) { SDL_SetWindowSize(sdlWindow, width, height); });
        RunDriver driver(m_options.runSettings());
        ScriptPlayer player(m_script);
        int64_t frame = 0;
        engine::FramePacer pacer(secondsNow());
        bool inBackground = false;
        bool quit = false;
        while (!quit && !director->isEnded()) {
            // While nothing draws (in the background), wait for events instead of spinning.
            if (!director->isAnimating() && !ads->isShowingDemoAd()) SDL_WaitEventTimeout(nullptr, 50);
            // The wait above is given no event to fill, so whatever woke it is still in the queue
            // for this loop.
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (input.handle(event)) continue;
                if (event.type == SDL_QUIT) quit = true;
                if (event.type != SDL_WINDOWEVENT) continue;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        reportResize(window.get(), app);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Minimising can bring a focus loss as well; the flag makes the pair count
                        // once, so background and foreground calls alternate.
                        if (inBackground) break;
                        inBackground = true;
                        // Without focus, the release of a button may not reach this window, and
                        // the touch would stay down.
                        input.cancelAll();
                        app.applicationDidEnterBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!inBackground) break;
                        inBackground = false;
                        app.applicationWillEnterForeground();
                        break;
                    default:
                        break;
                }
            }
            // Game time, as every other time: on a slow machine the frames asked for still come.
            if (m_options.seconds && frame >= ScriptPlayer::frameAt(*m_options.seconds)) break;
            const double now = secondsNow();
            const int due = pacer.framesDue(now);
            if (due == 0) {
                // The cast drops the fraction: 16.67 ms becomes a request for 16, and the loop
                // simply asks the pacer again if it is back early.
                SDL_Delay(static_cast<Uint32>(pacer.secondsUntilNextFrame(now) * 1000.0));
                continue;
            }
            bool drew = false;
            // Tested before each frame, since the director or the driver may finish partway
            // through a batch. The frame number grows only with frames really played, which keeps
            // script time in step with the game.
            for (int i = 0; i < due && !director->isEnded() && !driver.shouldStop(); ++i, ++frame) {
                player.playFrame(frame, driverInput);
                driver.beforeFrame(driverInput);
                ads->tick();
                // Read before mainLoop, which may change it. One drawing frame in the batch is
                // enough to need a swap.
                drew = drew || director->isAnimating();
                director->mainLoop();
                // Comes after mainLoop, so a dump shows the scene as this frame left it. A failed
                // dump changes the exit status but does not stop the run.
                for (const Options::TimedFile& dump : m_options.dumps) {
                    if (ScriptPlayer::frameAt(dump.seconds) == frame &&
                        !SceneDumper::writeRunningScene(dump.path))
                        status = 1;
                }
                driver.afterFrame();
            }
            // Sets the flag rather than leaving the loop, so that the last frames drawn still get
            // their swap below.
            if (driver.shouldStop()) quit = true;
            // Drawn after the batch so that it lies over the game, and counted as drawing even
            // when the director is not animating.
            if (ads->isShowingDemoAd()) {
                overlay.draw(*renderer, view, ads->demoAdFramesLeft());
                drew = true;
            }
            if (drew) {
                SDL_GL_SwapWindow(window.get());
                ++framesDrawn;
            }
        }
        // The status may already hold a failed dump, so it is combined with the driver's result
        // instead of being replaced.
        if (driver.isActive()) {
            status = RunDriver::overallStatus(status, driver.finish(stdout));
        }
    }
    // The session was given a plain pointer to the renderer and is gone by now. The context still
    // exists here, as GL clean-up requires.
    renderer.reset();
    std::printf("velvetfinch: %lld frames drawn in %.1f s\n", framesDrawn, secondsNow() - start);
    return status;
}
