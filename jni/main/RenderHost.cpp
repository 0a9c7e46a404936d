/*
 * Turns the host's surface, frame, input and lifecycle calls into work on the engine's Director
 * and the game's AppDelegate. The first usable surface runs launch(), which records the calling
 * thread, builds the view and renderer and then creates m_app; from then on a non-null m_app marks
 * the game as running. Paths have to be set before that. The pacer turns clock time into due
 * frames, so launch, a return from the background and a change of clock each restart it.
 */
#include "RenderHost.h"

#include <EGL/egl.h>

#include <chrono>

#include "Shell/AppDelegate.h"
#include "Shell/NotifyNames.h"
#include "ad/HostPaths.h"
#include "ad/JniSupport.h"
#include "audio/HostAudio.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

RenderHost* RenderHost::getInstance() {
    // Never destroyed: the GL objects it owns cannot be released once the process is exiting.
    static RenderHost* instance = new RenderHost();
    return instance;
}

// Defined here because the header only forward-declares AppDelegate, EglOffscreenContext and
// Gles2Renderer, and the unique_ptr members need the complete types to delete them.
RenderHost::RenderHost() = default;
RenderHost::~RenderHost() = default;

// m_app is tested first, as m_renderThread names no thread until launch() has set it.
bool RenderHost::accepts(const char* entryPoint) const {
    if (!m_app) {
        logf(LogLevel::Error, kBridgeTag, "%s: the surface is not ready yet; ignored", entryPoint);
        return false;
    }
    if (std::this_thread::get_id() != m_renderThread) {
        logf(LogLevel::Error, kBridgeTag, "%s: called off the render thread; ignored", entryPoint);
        return false;
    }
    return true;
}

void RenderHost::setPaths(const std::string& resourceRoot, const std::string& writableDir) {
    if (m_app) {
        logf(LogLevel::Error, kBridgeTag, "nativeSetPaths: the game already runs; ignored");
        return;
    }
    vfjni::checkHostPaths(resourceRoot, writableDir);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourceRoot);
    if (!writableDir.empty()) {
        files->setWritablePath(writableDir);
        // The name is appended without a separator, so the path read back from FileUtils has to
        // end in one. An empty writableDir leaves both the writable path and the store's file as
        // they were.
        engine::KeyValueStore::getInstance()->setFilePath(files->getWritablePath() + "UserDefault.xml");
    }
}

void RenderHost::surfaceReady(int width, int height) {
    if (!m_app) {
        launch(width, height);
        return;
    }
    if (std::this_thread::get_id() != m_renderThread) {
        logf(LogLevel::Error, kBridgeTag, "nativeInit: called off the render thread; ignored");
        return;
    }
    // Restored before the resize, so that GL resources are reloaded by the time the game lays
    // itself out; a bad size then skips only the layout.
    restoreContext();
    applySize(width, height);
}

void RenderHost::resize(int width, int height) {
    if (!accepts("nativeResize")) return;
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, kBridgeTag, "nativeResize: surface of %dx%d; ignored", width, height);
        return;
    }
    applySize(width, height);
}

void RenderHost::applySize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The offscreen surface changes first: if it refuses, the game keeps the old layout, which
    // still matches what it draws into.
    if (m_offscreen && !m_offscreen->resize(width, height)) {
        logf(LogLevel::Error, kBridgeTag, "the offscreen surface cannot become %dx%d; keeping %dx%d", width,
             height, m_offscreen->width(), m_offscreen->height());
        return;
    }
    m_app->resizeScreen(width, height);
}

double RenderHost::now() const {
    if (m_clock) return m_clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RenderHost::setClockForTests(Clock clock) {
    m_clock = std::move(clock);
    m_pacer.restart(now());
}

void RenderHost::launch(int width, int height) {
    if (width <= 0 || height <= 0) {
        logf(LogLevel::Error, kBridgeTag, "nativeInit: surface of %dx%d; waiting for a real one", width,
             height);
        // m_app stays null here, so the next surfaceReady() tries to launch again.
        return;
    }
    m_renderThread = std::this_thread::get_id();
    m_view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(&m_view);

    GLuint screen = 0;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        logf(LogLevel::Error, kBridgeTag, "nativeInit: no EGL context is current; drawing offscreen at %dx%d",
             width, height);
        m_offscreen = std::make_unique<engine::EglOffscreenContext>();
        if (m_offscreen->create(width, height)) {
            screen = m_offscreen->framebuffer();
        } else {
            m_offscreen.reset();
        }
    }
    // Asked again because the offscreen attempt above may have supplied the context that was
    // missing.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) m_renderer = engine::Gles2Renderer::create(screen);
    // Without a renderer the game still runs its logic; it only draws nothing.
    if (!m_renderer)
        logf(LogLevel::Error, kBridgeTag, "nativeInit: no GL renderer; the game runs without drawing");
    director->setRenderer(m_renderer.get());
    engine::TextureCache::getInstance()->setRenderer(m_renderer.get());

    vfjni::installHostAudio();
    m_app = std::make_unique<AppDelegate>();
    // m_app is already set when run() starts, so accepts() lets through calls made from inside it
    // on this thread. The pacer restarts afterwards so that loading time does not come due as
    // frames.
    m_app->run();
    m_pacer.restart(now());
}

void RenderHost::restoreContext() {
    // GL calls need a current context, so the offscreen one is bound before the reload; the
    // notification goes out last, once the reload is done.
    if (m_offscreen) m_offscreen->makeCurrent();
    if (m_renderer) m_renderer->reloadAfterContextLoss();
    engine::NotificationCenter::getInstance()->postNotification(kNotifyComeToForeground);
}

void RenderHost::renderFrame() {
    if (accepts("nativeRender")) engine::Director::getInstance()->advance(m_pacer.framesDue(now()));
}

void RenderHost::touch(engine::TouchPhase phase, int id, float x, float y) {
    if (accepts("nativeTouch")) engine::Director::getInstance()->queueTouch(phase, id, x, y);
}

void RenderHost::backKey() {
    if (accepts("nativeKeyBack")) engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

void RenderHost::enterBackground() {
    if (accepts("nativeOnPause")) m_app->applicationDidEnterBackground();
}

void RenderHost::enterForeground() {
    if (!accepts("nativeOnResume")) return;
    m_app->applicationWillEnterForeground();
    // The time away is not played through.
    m_pacer.restart(now());
}
