/*
 * Runs the game for the host's GL surface and decides which thread may drive it. surfaceReady
 * claims the calling thread, then launches the game the first time and restores its GL context on
 * later calls. Frames, input and resizes pass through accepts, which refuses them from any other
 * thread. A pause or resume that arrives while no live thread holds the claim waits in m_heldAway
 * until the next surfaceReady replays it. Paths have to be set before the first surface, because
 * setPaths is ignored once a thread holds the claim.
 */
#include "RenderHost.h"

#include <EGL/egl.h>
#include <pthread.h>

#include <chrono>

#include "Shell/AppDelegate.h"
#include "Shell/NotifyNames.h"
#include "ad/AdActivityGate.h"
#include "ad/HostPaths.h"
#include "ad/JniSupport.h"
#include "audio/HostAudio.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/ScreenSize.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/Gles2Renderer.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

namespace {

// Set on the render thread; its destructor runs when that thread ends. A key, not thread_local: the
// library is loaded where thread-local storage segments are not.
pthread_key_t g_renderThreadKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

}  // namespace

RenderHost* RenderHost::getInstance() {
    // Never destroyed: the GL objects it owns cannot be released once the process is exiting.
    static RenderHost* instance = new RenderHost();
    return instance;
}

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptrs delete; they are complete in this file.
RenderHost::RenderHost() = default;
RenderHost::~RenderHost() = default;

// Tests running, then owner, then caller, so the log gives the first reason that applies. An empty
// thread id means that no thread holds the claim.
bool RenderHost::accepts(const char* entryPoint) {
    const std::thread::id owner = m_renderThread.load();
    if (!m_running.load()) {
        m_contractErrors.error(entryPoint, "the surface is not ready yet; ignored");
        return false;
    }
    if (owner == std::thread::id()) {
        m_contractErrors.error(entryPoint, "the render thread has ended; ignored until the next nativeInit");
        return false;
    }
    if (std::this_thread::get_id() != owner) {
        m_contractErrors.error(entryPoint, "called off the render thread; ignored");
        return false;
    }
    return true;
}

// A failed exchange writes the current holder into owner, which the second exchange then expects.
// If another thread takes the claim in between, that second exchange fails too, so two racing
// threads cannot both win. When the caller already holds the claim, both exchanges are passed over
// and the owner == self test accepts it.
bool RenderHost::claimRenderThread(const char* entryPoint) {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id owner;
    // An ended Java thread may not have run its key destructors yet, and a thread in the background
    // has lost its surface: the thread with the new surface takes over from either.
    const bool claimed =
        m_renderThread.compare_exchange_strong(owner, self) ||
        (owner != self && m_ownerAway.load() && m_renderThread.compare_exchange_strong(owner, self));
    if (claimed) {
        pthread_once(&g_keyOnce,
                     [] { pthread_key_create(&g_renderThreadKey, &RenderHost::renderThreadEnded); });
        // The key's destructor runs only for a thread whose value is not null, so storing this is
        // what arms renderThreadEnded for the claiming thread.
        pthread_setspecific(g_renderThreadKey, this);
        return true;
    }
    if (owner == self) return true;
    m_contractErrors.error(entryPoint, "another thread is the render thread; ignored");
    return false;
}

bool RenderHost::renderThreadGone() const {
    const std::thread::id owner = m_renderThread.load();
    return owner == std::thread::id() || (owner != std::this_thread::get_id() && m_ownerAway.load());
}

// Gives up the claim only if the ending thread still holds it. When a new thread has already taken
// over from a backgrounded one, the exchange fails and the new claim stays.
void RenderHost::renderThreadEnded(void* host) {
    auto* self = static_cast<RenderHost*>(host);
    std::thread::id owner = std::this_thread::get_id();
    if (self->m_renderThread.compare_exchange_strong(owner, std::thread::id()))
        logf(LogLevel::Info, kBridgeTag, "the render thread ended; the game waits for the next surface");
}

void RenderHost::setPaths(const std::string& resourceRoot, const std::string& writableDir) {
    // The claim is tested as well as m_running, because launch holds the claim for a while before
    // it sets the flag.
    if (m_running.load() || m_renderThread.load() != std::thread::id()) {
        logf(LogLevel::Error, kBridgeTag, "nativeSetPaths: the game already runs; ignored");
        return;
    }
    vfjni::checkHostPaths(resourceRoot, writableDir);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourceRoot);
    // An empty writableDir leaves both the writable path and the settings file as they were.
    if (!writableDir.empty()) {
        files->setWritablePath(writableDir);
        engine::KeyValueStore::getInstance()->setFilePath(files->getWritablePath() + "UserDefault.xml");
    }
}

// The size is checked before the claim, so a surface of 0x0, for example, neither makes its thread
// the render thread nor launches the game.
void RenderHost::surfaceReady(int width, int height) {
    if (!engine::isScreenSizeAllowed(width, height)) {
        m_contractErrors.error("nativeInit",
                               "surface of %dx%d (sides of 1 to %lld pixels); waiting for a real one", width,
                               height, engine::kMaxScreenSide);
        return;
    }
    // Has to be read before claiming: afterwards the caller is the owner and a new thread could no
    // longer be told from the old one.
    const bool newThread = m_renderThread.load() != std::this_thread::get_id();
    if (!claimRenderThread("nativeInit")) return;
    if (!m_running.load()) {
        launch(width, height);
        return;
    }
    restoreContext(newThread, width, height);
    applySize(width, height);
    // A new activity's onResume is queued before its surface exists.
    switch (m_heldAway.exchange(Away::None)) {
        case Away::Background:
            // This thread holds the claim by now, so the call goes through to the game instead of
            // being held again. The exchange above has emptied m_heldAway, so it is replayed once.
            enterBackground();
            break;
        case Away::Foreground:
            enterForeground();
            break;
        case Away::None:
            break;
    }
}

void RenderHost::resize(int width, int height) {
    if (!accepts("nativeResize")) return;
    if (!engine::isScreenSizeAllowed(width, height)) {
        m_contractErrors.error("nativeResize", "surface of %dx%d; ignored", width, height);
        return;
    }
    applySize(width, height);
}

// The offscreen surface goes first: if it cannot take the new size, the game is not told, and its
// layout keeps matching the surface it draws to.
void RenderHost::applySize(int width, int height) {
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
    // Two clocks may count from different zero points, so a start time from the old one would give
    // a meaningless elapsed time.
    m_pacer.restart(now());
}

// Returns the framebuffer the renderer should treat as the screen: 0, the default one, with the
// host's context, or the offscreen context's own. A failed offscreen create also returns 0, so
// callers check for a current context again before using GL.
unsigned RenderHost::attachScreen(int width, int height) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        if (m_offscreen) {
            // An offscreen context left by an earlier thread; freeing it must not unbind the host's.
            EGLDisplay display = eglGetCurrentDisplay();
            EGLSurface draw = eglGetCurrentSurface(EGL_DRAW), read = eglGetCurrentSurface(EGL_READ);
            EGLContext context = eglGetCurrentContext();
            m_offscreen.reset();
            eglMakeCurrent(display, draw, read, context);
        }
        return 0;
    }
    logf(LogLevel::Error, kBridgeTag, "nativeInit: no EGL context is current; drawing offscreen at %dx%d",
         width, height);
    if (!m_offscreen) m_offscreen = std::make_unique<engine::EglOffscreenContext>();
    if (m_offscreen->create(width, height)) return m_offscreen->framebuffer();
    m_offscreen.reset();
    return 0;
}

void RenderHost::reportStencil() {
    if (!m_renderer) return;
    const int bits = m_renderer->screenStencilBits();
    if (bits == 0)
        logf(LogLevel::Warning, kBridgeTag,
             "nativeInit: the surface has no stencil buffer; clipping draws through offscreen masks");
    else
        logf(LogLevel::Debug, kBridgeTag, "nativeInit: the surface has %d stencil bits", bits);
}

// The director and texture cache get plain pointers to the renderer, which stays owned here. Both
// are set before the application object is created and run.
void RenderHost::launch(int width, int height) {
    m_view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(&m_view);

    const unsigned screen = attachScreen(width, height);
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) m_renderer = engine::Gles2Renderer::create(screen);
    // Without a renderer the game still runs its logic; it only draws nothing.
    if (!m_renderer)
        logf(LogLevel::Error, kBridgeTag, "nativeInit: no GL renderer; the game runs without drawing");
    director->setRenderer(m_renderer.get());
    engine::TextureCache::getInstance()->setRenderer(m_renderer.get());
    reportStencil();

    vfjni::installHostAudio();
    m_app = std::make_unique<AppDelegate>();
    {
        // Insets reported before now were kept for the first scene.
        std::lock_guard<std::mutex> lock(m_insetsMutex);
        if (m_pendingInsets)
            m_app->setSafeAreaInsets(m_pendingInsets->left, m_pendingInsets->top, m_pendingInsets->right,
                                     m_pendingInsets->bottom);
        m_pendingInsets.reset();
        // Set under the insets lock, after the pending insets are taken. A concurrent
        // setSafeInsets therefore either stores its values in time to be applied above or sees the
        // game running; none are left behind in m_pendingInsets.
        m_running.store(true);
    }
    m_app->run();
    // Restarted after run so that the time spent starting the game is not counted as frames due.
    m_pacer.restart(now());
}

// On the same thread the host's context is expected to be current already, so only an offscreen
// one is made current again. The screen framebuffer is replaced before the reload, which is
// skipped when no context is current.
void RenderHost::restoreContext(bool newThread, int width, int height) {
    if (newThread) {
        // The old GL thread took its context with it: this thread's context (or a new offscreen one) is
        // the screen now.
        logf(LogLevel::Info, kBridgeTag, "nativeInit: a new render thread; the game goes on there");
        const unsigned screen = attachScreen(width, height);
        if (m_renderer) m_renderer->setScreenFramebuffer(screen);
    } else if (m_offscreen) {
        m_offscreen->makeCurrent();
    }
    if (m_renderer && eglGetCurrentContext() != EGL_NO_CONTEXT) m_renderer->reloadAfterContextLoss();
    reportStencil();
    engine::NotificationCenter::getInstance()->postNotification(kNotifyComeToForeground);
}

bool RenderHost::renderFrame() {
    if (!accepts("nativeRender")) return false;
    engine::Director* director = engine::Director::getInstance();
    director->advance(m_pacer.framesDue(now()));
    // With m_endReported set, later frames return false although the director is still ended, so
    // the host is asked to finish once.
    if (m_endReported || !director->isEnded()) return false;
    m_endReported = true;
    return true;
}

void RenderHost::touch(engine::TouchPhase phase, int id, float x, float y) {
    if (accepts("nativeTouch")) engine::Director::getInstance()->queueTouch(phase, id, x, y);
}

void RenderHost::backKey() {
    if (accepts("nativeKeyBack")) engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

// Only the latest call is kept: a pause followed by a resume leaves just Foreground for the next
// surface. Before the game runs nothing is held, and the caller falls through to accepts, which
// logs it.
bool RenderHost::heldForNextThread(Away away) {
    if (!m_running.load() || !renderThreadGone()) return false;
    m_heldAway.store(away);
    return true;
}

void RenderHost::enterBackground() {
    // Holding is tried first, so a call made between two render threads is not logged as misuse.
    if (heldForNextThread(Away::Background) || !accepts("nativeOnPause")) return;
    m_app->applicationDidEnterBackground();
    // From here on another thread with a new surface may take the claim, even though this one has
    // not ended.
    m_ownerAway.store(true);
    AdActivityGate::enterBackground();
}

void RenderHost::enterForeground() {
    if (heldForNextThread(Away::Foreground) || !accepts("nativeOnResume")) return;
    m_app->applicationWillEnterForeground();
    m_ownerAway.store(false);
    AdActivityGate::enterForeground();
    // The time away is not played through.
    m_pacer.restart(now());
}

// The first test avoids the lock once the game runs; the second, under the lock, catches a launch
// that finished setting the flag in between.
void RenderHost::setSafeInsets(int left, int top, int right, int bottom) {
    if (!m_running.load()) {
        std::lock_guard<std::mutex> lock(m_insetsMutex);
        if (!m_running.load()) {
            m_pendingInsets = Insets{left, top, right, bottom};
            return;
        }
    }
    if (accepts("nativeSetSafeInsets")) m_app->setSafeAreaInsets(left, top, right, bottom);
}
