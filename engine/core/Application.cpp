/*
 * Tracks the current application object, remembers the launch result and handles a resize in two
 * stages. resizeScreen() changes the view at once and sets a flag; layOutPendingResize() later
 * spends that flag on one layout call, however many resizes came before it.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
    if (g_instance) logWarning("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    // An application that was replaced must not clear its successor's pointer.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
    return g_instance;
}

bool Application::run() {
    if (m_launched) return m_launchResult;
    m_launched = true;
    m_launchResult = applicationDidFinishLaunching();
    return m_launchResult;
}

void Application::resizeScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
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

void Application::layOutPendingResize() {
    if (!m_resizePending) return;
    // Cleared before the hook runs, so a resize reported from inside it stays pending.
    m_resizePending = false;
    applicationScreenSizeChanged();
}

}  // namespace engine
