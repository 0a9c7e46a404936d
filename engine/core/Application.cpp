#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
    if (g_instance) logWarning("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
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

}  // namespace engine
