/*
 * Keeps the pointer to the current application, runs the launch handler once and passes the host's
 * screen changes to the Director's view. A resize takes two steps: resizeScreen updates the view
 * and sets a flag, then layOutPendingResize clears the flag and calls the layout hook. Several
 * resizes between two such calls therefore cost one layout.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/ScreenSize.h"

namespace engine {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
    if (g_instance) logWarning("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    // A replaced object that dies later must not clear its successor's pointer.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
    return g_instance;
}

bool Application::run() {
    if (m_launched) return m_launchResult;
    // Set before the handler runs, so a nested run() returns the initial false instead of
    // launching again.
    m_launched = true;
    m_launchResult = applicationDidFinishLaunching();
    return m_launchResult;
}

void Application::resizeScreen(int width, int height) {
    if (!isScreenSizeAllowed(width, height)) {
        logError("Application::resizeScreen: ignoring a surface of %dx%d", width, height);
        return;
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    const Size frame(static_cast<float>(width), static_cast<float>(height));
    if (view->getFrameSize() == frame) return;
    log("Application: the screen is now %dx%d", width, height);
    view->resizeFrame(frame.width, frame.height);
    m_resizePending = true;
}

void Application::setSafeAreaInsets(int left, int top, int right, int bottom) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Size frame = view->getFrameSize();
    // Wide int sums: a host may send anything.
    const long long across = static_cast<long long>(left) + right;
    const long long down = static_cast<long long>(top) + bottom;
    // Insets must leave some room: on a frame 100 wide, left 60 and right 40 are refused.
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || across >= frame.width || down >= frame.height) {
        logError("Application::setSafeAreaInsets: ignoring insets %d,%d,%d,%d on a %gx%g screen", left, top,
                 right, bottom, frame.width, frame.height);
        return;
    }
    EdgeInsets insets;
    insets.left = static_cast<float>(left);
    insets.top = static_cast<float>(top);
    insets.right = static_cast<float>(right);
    insets.bottom = static_cast<float>(bottom);
    view->setSafeAreaInsets(insets);
    log("Application: safe area insets %d,%d,%d,%d", left, top, right, bottom);
}

void Application::layOutPendingResize() {
    if (!m_resizePending) return;
    // Cleared before the hook, so a resize reported from inside it stays pending for the next
    // call.
    m_resizePending = false;
    applicationScreenSizeChanged();
}

}  // namespace engine
