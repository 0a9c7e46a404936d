#include "web/host/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "Shell/AlumnAdapter.h"
#include "Shell/NotifyNames.h"
#include "autoplay/RunDriver.h"
#include "autoplay/SceneReader.h"
#include "desktop/host/AppInput.h"
#include "desktop/host/DemoAdOverlay.h"
#include "desktop/host/GameSession.h"
#include "desktop/services/DesktopAdHost.h"
#include "desktop/services/DesktopPaths.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/ScreenSize.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "web/audio/WebAudioBackend.h"
#include "web/host/PageProbe.h"

namespace {

constexpr const char* kCanvas = "#canvas";

// Set by start() and cleared by the destructor; the exported back function has no argument to
// carry a host, so it finds it here.
WebHost* g_host = nullptr;

double secondsNow() {
    return emscripten_get_now() / 1000.0;
}

// The page reads these: the running scene (and each one seen, in order), when the first frame drew,
// how long each frame's work took, and the end of an autoplay run.
// clang-format off
EM_JS(void, vf_page_scene, (const char* name), {
    var scene = UTF8ToString(name);
    Module.vfScene = scene;
    (Module.vfScenes = Module.vfScenes || []).push([scene, performance.now()]);
    if (Module.vfOnScene) Module.vfOnScene(scene);
});

EM_JS(void, vf_page_frame, (double milliseconds), {
    if (!('vfFirstFrameAt' in Module)) {
        Module.vfFirstFrameAt = performance.now();
        if (Module.vfOnFirstFrame) Module.vfOnFirstFrame();
    }
    var times = Module.vfFrameTimes = Module.vfFrameTimes || [];
    if (times.length < 100000) times.push(milliseconds);
    // A frame longer than two of the display's, with where and when it came.
    if (milliseconds > 33) {
        var slow = Module.vfSlowFrames = Module.vfSlowFrames || [];
        if (slow.length < 1000) slow.push([Module.vfScene, Math.round(performance.now()), milliseconds]);
    }
});

EM_JS(void, vf_page_done, (int status), { Module.vfDone = status; });

// A page cannot close its tab: the player who quits is told goodbye and may play again.
EM_JS(void, vf_page_goodbye, (), {
    Module.vfGoodbye = true;
    if (Module.vfOnGoodbye) Module.vfOnGoodbye();
});

// The context's loss is prevented from being final (the default would be), and the game hears both
// ends of it. emscripten's own helpers (extensions, temporary vertex buffers) died with the old
// context and are made again before the game reloads its objects.
EM_JS(void, vf_page_watch_context, (), {
    Module.canvas.addEventListener('webglcontextlost', function(event) {
        event.preventDefault();
        Module.vfContextLosses = (Module.vfContextLosses || 0) + 1;
        Module._vf_web_context_lost();
    });
    Module.canvas.addEventListener('webglcontextrestored', function() {
        var context = GL.currentContext;
        if (context) {
            context.initExtensionsDone = false;
            GL.initExtensions(context);
            if (GL.generateTempBuffers) GL.generateTempBuffers(false, context);
        }
        Module._vf_web_context_restored();
        Module.vfContextRestores = (Module.vfContextRestores || 0) + 1;
    });
});

// The page's safe-area insets (CSS env(), read off an element padded by them) in canvas pixels:
// 0 left, 1 top, 2 right, 3 bottom.
EM_JS(int, vf_page_safe_inset, (int edge), {
    var probe = document.getElementById('safe-area');
    var canvas = Module.canvas;
    if (!probe || !canvas.clientWidth) return 0;
    var style = getComputedStyle(probe);
    var css = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom][edge];
    var across = edge % 2 === 0 ? canvas.width / canvas.clientWidth : canvas.height / canvas.clientHeight;
    return Math.round((parseFloat(css) || 0) * across);
});

// A history entry of the page's own: the browser's back gesture pops it, the game hears the back
// key, and the entry is put back for the next one.
EM_JS(void, vf_page_catch_back, (), {
    history.pushState({velvetfinch: true}, document.title);
    window.addEventListener('popstate', function() {
        // The export below, under the leading underscore Emscripten gives C names on Module.
        Module._vf_web_back();
        history.pushState({velvetfinch: true}, document.title);
    });
});
// clang-format on

}  // namespace

// May be called with no host in place, before start() or after its destruction, and then does
// nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void vf_web_back() {
    if (g_host) g_host->back();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vf_web_context_lost() {
    if (g_host) g_host->contextLost();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vf_web_context_restored() {
    if (g_host) g_host->contextRestored();
}

WebHost::WebHost(Options options, engine::Application& app)
    : m_options(std::move(options)),
      m_app(app),
      m_input(kCanvas),
      m_storage(DesktopPaths().dataDir(), DesktopPaths().settingsFile()) {}

// Leaves the pointer alone if another host has taken it over since.
WebHost::~WebHost() {
    if (g_host == this) g_host = nullptr;
}

bool WebHost::start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = true;  // clipping nodes
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    m_context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (m_context <= 0) {
        engine::logError("WebHost: this browser gives no WebGL 1 context (%d)", static_cast<int>(m_context));
        return false;
    }
    emscripten_webgl_make_context_current(m_context);
    m_renderer = engine::Gles2Renderer::create(0);
    if (!m_renderer) {
        engine::logError("WebHost: the GLES2 renderer cannot start on WebGL");
        return false;
    }
    // The photo is a download here, not a picture in a gallery.
    AlumnAdapter::setSavedText("Your picture was downloaded! Look for it in your downloads.");
    resize();
    g_host = this;
    m_input.install();
    vf_page_catch_back();
    vf_page_watch_context();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::onResize);
    emscripten_set_visibilitychange_callback(this, true, &WebHost::onVisibility);
    m_storage.mount();
    emscripten_set_main_loop_arg(&WebHost::frame, this, 0, false);
    return true;
}

bool WebHost::launch() {
    m_session = std::make_unique<GameSession>(m_options);
    std::string error;
    if (!m_session->prepare(m_options.mute ? nullptr : std::make_unique<WebAudioBackend>(), error)) {
        engine::logError("velvetfinch: %s", error.c_str());
        return false;
    }
    m_session->useScreen(m_view, m_renderer.get());
    if (!m_session->launch(m_app, error)) {
        engine::logError("velvetfinch: %s", error.c_str());
        return false;
    }
    m_overlay = std::make_unique<DemoAdOverlay>();
    m_driverInput = std::make_unique<AppInput>(m_app);
    m_driver = std::make_unique<RunDriver>(m_options.runSettings());
    m_pacer = engine::FramePacer(secondsNow());
    updateSafeArea();
    return true;
}

void WebHost::frame(void* self) {
    static_cast<WebHost*>(self)->step();
}

void WebHost::step() {
    // Nothing can be drawn until the browser gives the context back.
    if (m_stopped || m_contextLost) return;
    if (!m_launched) {
        // The game reads its settings at launch, so it waits for them to come back from IndexedDB;
        // one that starts past the loading scene waits for the whole pack as well.
        if (!m_storage.ready() || (!m_options.scene.empty() && !m_gate.complete())) return;
        m_launched = true;
        if (!launch()) {
            stop(1);
            return;
        }
    }
    engine::Director* director = engine::Director::getInstance();
    DesktopAdHost* ads = DesktopAdHost::getInstance();
    const double began = secondsNow();
    const int due = m_pacer.framesDue(began);
    if (due == 0) return;
    bool drew = false;
    for (int i = 0; i < due && !director->isEnded() && !m_driver->shouldStop(); ++i) {
        if (!m_gate.lets(SceneReader::runningName(), engine::FramePacer::kFrameSeconds)) {
            // Held, not behind: the frames resume from when the rest comes.
            m_pacer.restart(began);
            break;
        }
        m_driver->beforeFrame(*m_driverInput);
        ads->tick();
        drew = drew || director->isAnimating();
        director->mainLoop();
        PageProbe::instance().afterFrame();
        m_driver->afterFrame();
    }
    if (ads->isShowingDemoAd()) {
        m_overlay->draw(*m_renderer, m_view, ads->demoAdFramesLeft());
        drew = true;
    }
    m_storage.watch();
    const std::string scene = SceneReader::runningName();
    if (scene != m_scene) {
        m_scene = scene;
        vf_page_scene(scene.c_str());
    }
    if (drew) vf_page_frame((secondsNow() - began) * 1000.0);
    if (m_driver->shouldStop()) {
        stop(m_driver->finish(stdout));
    } else if (director->isEnded()) {
        stop(0);
        vf_page_goodbye();
    }
}

void WebHost::stop(int status) {
    // Set first, so that step() and the event handlers already treat the game as gone while it
    // shuts down. The page is told last, after the session has closed.
    m_stopped = true;
    std::fflush(stdout);
    emscripten_cancel_main_loop();
    if (m_session) m_session->shutdown();
    engine::log("WebHost: the game stopped (status %d)", status);
    vf_page_done(status);
}

void WebHost::back() {
    // Queues the key for the director instead of acting inside the browser's event.
    if (m_launched && !m_stopped) engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

void WebHost::contextLost() {
    engine::log("WebHost: the WebGL context is lost; the game waits for it");
    m_contextLost = true;
}

void WebHost::contextRestored() {
    if (!m_contextLost) return;
    m_contextLost = false;
    engine::log("WebHost: the WebGL context is back; reloading the game's pictures");
    emscripten_webgl_make_context_current(m_context);
    // As after a lost context on a phone: the renderer makes its objects again, then the render
    // textures hear it and restore their contents.
    m_renderer->reloadAfterContextLoss();
    if (m_launched && !m_stopped) {
        engine::NotificationCenter::getInstance()->postNotification(kNotifyComeToForeground);
        m_pacer.restart(secondsNow());
    }
}

void WebHost::resize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    int width = 0, height = 0;
    if (!engine::roundScreenSize(cssWidth * ratio, cssHeight * ratio, width, height)) return;
    fitCanvas(width, height);
    // Once the game runs, a new size goes through the application, which lays the game out again.
    if (m_launched && !m_stopped) {
        m_app.resizeScreen(width, height);
        updateSafeArea();
    } else {
        m_view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
}

void WebHost::fitCanvas(int& width, int& height) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    int bufferWidth = 0, bufferHeight = 0;
    emscripten_webgl_get_drawing_buffer_size(m_context, &bufferWidth, &bufferHeight);
    if (bufferWidth >= width && bufferHeight >= height) return;
    // The browser draws a canvas this large into a smaller buffer of another shape, which the page
    // would show zoomed and cropped: the canvas shrinks, keeping its shape, to what the buffer
    // holds, and the page stretches it over the window.
    const double scale =
        std::min(static_cast<double>(bufferWidth) / width, static_cast<double>(bufferHeight) / height);
    const int asked = width, askedHeight = height;
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    emscripten_set_canvas_element_size(kCanvas, width, height);
    engine::log("WebHost: the browser draws at most %dx%d of a %dx%d canvas; drawing at %dx%d", bufferWidth,
                bufferHeight, asked, askedHeight, width, height);
}

void WebHost::updateSafeArea() {
    const std::array<int, 4> insets = {vf_page_safe_inset(0), vf_page_safe_inset(1), vf_page_safe_inset(2),
                                       vf_page_safe_inset(3)};
    if (insets == m_safeArea) return;
    m_safeArea = insets;
    m_app.setSafeAreaInsets(insets[0], insets[1], insets[2], insets[3]);
}

EM_BOOL WebHost::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebHost*>(self)->resize();
    return false;
}

EM_BOOL WebHost::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (!host->m_launched || host->m_stopped) return false;
    // The flag pairs the two calls, so repeated events cannot send the game to the background
    // twice, and a page hidden before launch causes no lone return to the foreground.
    if (event->hidden && !host->m_inBackground) {
        host->m_inBackground = true;
        // Input is cancelled before the application is told, while the game is still in the
        // foreground to hear of it.
        host->m_input.cancelAll();
        host->m_app.applicationDidEnterBackground();
    } else if (!event->hidden && host->m_inBackground) {
        host->m_inBackground = false;
        host->m_app.applicationWillEnterForeground();
    }
    return false;
}
