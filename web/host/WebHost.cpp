#include "web/host/WebHost.h"

#include <emscripten.h>

#include <cstdio>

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
#include "engine/core/ScreenSize.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "web/audio/WebAudioBackend.h"
#include "web/host/PageProbe.h"

namespace {

constexpr const char* kCanvas = "#canvas";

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
});

EM_JS(void, vf_page_done, (int status), { Module.vfDone = status; });

// A history entry of the page's own: the browser's back gesture pops it, the game hears the back
// key, and the entry is put back for the next one.
EM_JS(void, vf_page_catch_back, (), {
    history.pushState({velvetfinch: true}, document.title);
    window.addEventListener('popstate', function() {
        Module._vf_web_back();
        history.pushState({velvetfinch: true}, document.title);
    });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vf_web_back() {
    if (g_host) g_host->back();
}

WebHost::WebHost(Options options, engine::Application& app)
    : m_options(std::move(options)),
      m_app(app),
      m_input(kCanvas),
      m_storage(DesktopPaths().dataDir(), DesktopPaths().settingsFile()) {}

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
    resize();
    g_host = this;
    m_input.install();
    vf_page_catch_back();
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
    return true;
}

void WebHost::frame(void* self) {
    static_cast<WebHost*>(self)->step();
}

void WebHost::step() {
    if (m_stopped) return;
    if (!m_launched) {
        // The game reads its settings at launch, so it waits for them to come back from IndexedDB.
        if (!m_storage.ready()) return;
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
    }
}

void WebHost::stop(int status) {
    m_stopped = true;
    std::fflush(stdout);
    emscripten_cancel_main_loop();
    if (m_session) m_session->shutdown();
    engine::log("WebHost: the game stopped (status %d)", status);
    vf_page_done(status);
}

void WebHost::back() {
    if (m_launched && !m_stopped) engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

void WebHost::resize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    int width = 0, height = 0;
    if (!engine::roundScreenSize(cssWidth * ratio, cssHeight * ratio, width, height)) return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    // Once the game runs, a new size goes through the application, which lays the game out again.
    if (m_launched && !m_stopped)
        m_app.resizeScreen(width, height);
    else
        m_view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

EM_BOOL WebHost::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebHost*>(self)->resize();
    return false;
}

EM_BOOL WebHost::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (!host->m_launched || host->m_stopped) return false;
    if (event->hidden && !host->m_inBackground) {
        host->m_inBackground = true;
        host->m_input.cancelAll();
        host->m_app.applicationDidEnterBackground();
    } else if (!event->hidden && host->m_inBackground) {
        host->m_inBackground = false;
        host->m_app.applicationWillEnterForeground();
    }
    return false;
}
