/*
 * Gives the game a temporary home folder, prepares a session on it with a fixed seed, and then
 * hands scripted events on. The constructor must finish its environment changes before the session
 * is made, and launch() comes before the caller's frame loop. Touches and keys are queued on the
 * director, while ad reports go to the shared ad host.
 */
#include "common/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "desktop/host/GameSession.h"
#include "desktop/services/DesktopAdHost.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"

namespace vfbench {

GameRun::GameRun(engine::Renderer* renderer, long seed, int width, int height) {
    std::error_code ignored;
    std::string folder = (std::filesystem::temp_directory_path(ignored) / "vf-bench-home-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs the string's own buffer. On
    // failure m_home stays empty, and the destructor then removes nothing.
    if (mkdtemp(folder.data())) m_home = folder;
    // The game finds its data, settings and photo folders through these.
    setenv("HOME", m_home.c_str(), 1);
    // By the XDG convention these take precedence over HOME, so a value left set would lead
    // outside the temporary folder.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        unsetenv(name);
    m_options.headless = true;
    m_options.autoplay = true;
    m_options.resources = VF_RESOURCE_DIR;
    m_options.seed = seed;
    m_options.width = width;
    m_options.height = height;
    m_view.setFrameSize(static_cast<float>(m_options.width), static_cast<float>(m_options.height));
    m_session = std::make_unique<GameSession>(m_options);
    std::string error;
    if (!m_session->prepare(nullptr, error)) std::fprintf(stderr, "GameRun: %s\n", error.c_str());
    m_session->useScreen(m_view, renderer);
    AppDelegate::setRandomSeedOverride(seed);
}

GameRun::~GameRun() {
    // The session goes first, so its files still exist while it shuts down.
    m_session.reset();
    std::error_code ignored;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ignored);
}

bool GameRun::launch() {
    std::string error;
    if (m_session->launch(m_app, error)) return true;
    std::fprintf(stderr, "GameRun: %s\n", error.c_str());
    return false;
}

void GameRun::touch(engine::TouchPhase phase, int id, const engine::Vec2& location) {
    engine::Director::getInstance()->queueTouchInDesign(phase, id, location);
}

void GameRun::back() {
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

void GameRun::background() {
    // Calls the application directly, without the director's queue.
    m_app.applicationDidEnterBackground();
}

void GameRun::foreground() {
    m_app.applicationWillEnterForeground();
}

void GameRun::adLoaded(int adType) {
    DesktopAdHost::getInstance()->reportLoaded(adType);
}

void GameRun::adFailed(int errorCode, int adType) {
    DesktopAdHost::getInstance()->reportFailed(errorCode, adType);
}

void GameRun::adShown(int adType) {
    DesktopAdHost::getInstance()->reportShown(adType);
}

void GameRun::adDismissed(int adType) {
    DesktopAdHost::getInstance()->reportDismissed(adType);
}

}  // namespace vfbench
