/*
 * Takes the game from start-up to teardown for a desktop host. Preparing sets the folders, ad mode
 * and sound; a view and renderer are then attached, the application is run, and shutdown detaches
 * them again. Most of the state lives in the engine's shared instances, not in the session, which
 * is why the teardown has to undo it explicitly.
 */
#include "desktop/host/GameSession.h"

#include <filesystem>
#include <memory>

#include "desktop/host/SceneTable.h"
#include "desktop/services/DesktopAdHost.h"
#include "desktop/services/DesktopPaths.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/LoopSoundPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePrefetcher.h"

// Only a missing resource folder makes this fail, and it is checked before anything is set, so a
// failed call leaves the engine untouched. `error` is written only on failure.
bool GameSession::prepare(std::unique_ptr<engine::AudioBackend> sound, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(m_options.resources, ignored)) {
        error = "the resource folder '" + m_options.resources + "' does not exist (see --resources)";
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_options.resources);

    const DesktopPaths paths;
    // Without the folder the game still plays; its settings just do not last.
    if (!files->createDirectory(paths.dataDir()))
        engine::logError("velvetfinch: cannot create the data folder %s", paths.dataDir().c_str());
    files->setWritablePath(paths.writableDir());
    engine::KeyValueStore::getInstance()->setFilePath(paths.settingsFile());

    DesktopAdHost::getInstance()->setMode(m_options.demoAds ? DesktopAdHost::Mode::DemoAds
                                                            : DesktopAdHost::Mode::NoAds);
    // A null backend leaves the audio engine's current one in place.
    if (sound) engine::AudioEngine::getInstance()->setBackend(std::move(sound));
    m_prepared = true;
    return true;
}

// The director and the texture cache must be given the same renderer. Both view and renderer have
// to stay alive until shutdown() clears them.
void GameSession::useScreen(engine::GLView& view, engine::Renderer* renderer) {
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(&view);
    director->setRenderer(renderer);
    engine::TextureCache::getInstance()->setRenderer(renderer);
}

// A false result may come after the application has already run, as with an unknown scene name, so
// shutdown() is still needed then.
bool GameSession::launch(engine::Application& app, std::string& error) {
    if (!app.run()) {
        error = "the game's launch failed";
        return false;
    }
    // The insets are optional and are applied only after a successful run.
    if (m_options.safeArea) {
        const auto& [left, top, right, bottom] = *m_options.safeArea;
        app.setSafeAreaInsets(left, top, right, bottom);
    }
    if (!m_options.scene.empty()) {
        SceneTable::Factory factory = SceneTable::find(m_options.scene);
        engine::Scene* scene = factory ? factory() : nullptr;
        if (!scene) {
            error = "the scene '" + m_options.scene + "' cannot be made";
            return false;
        }
        // Replaces the first scene the launch asked for before it is ever shown.
        engine::Director::getInstance()->runWithScene(scene);
    }
    return true;
}

// Clearing the flag first makes a second call do nothing, as does a call without a successful
// prepare().
void GameSession::shutdown() {
    if (!m_prepared) return;
    m_prepared = false;
    // The application outlives the session; pictures still loading ahead must not reach the cache
    // once the renderer is gone.
    engine::TexturePrefetcher::getInstance()->cancel();
    engine::Director* director = engine::Director::getInstance();
    // The director ends and the pool is emptied while the renderer is still attached, so nodes and
    // textures released here do not outlive it. The renderer and view pointers are cleared last.
    director->end();
    engine::AutoreleasePool::getInstance().clear();
    engine::LoopSoundPlayer::getInstance()->stopAll();
    engine::AudioEngine::getInstance()->end();
    engine::TextureCache::getInstance()->setRenderer(nullptr);
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
}
