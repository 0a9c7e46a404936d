#pragma once

#include <optional>

#include "Shell/AppDelegate.h"
#include "engine/core/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// The whole game launched headless on the art pack, on a screen of the given size and seed, one
// frame in; the pack's pictures and search paths are dropped again afterwards.
class LaunchedGame {
public:
    bool launch(float width, float height, long seed) {
        engine::FileUtils::getInstance()->setResourceRoot(VF_RESOURCE_DIR);
        m_view.setFrameSize(width, height);
        m_director.director()->setOpenGLView(&m_view);
        AppDelegate::setRandomSeedOverride(seed);
        if (!m_app.run()) return false;
        m_director.runFrames(1);
        return true;
    }
    ~LaunchedGame() {
        AppDelegate::setRandomSeedOverride(std::nullopt);
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    HeadlessDirector& director() { return m_director; }

private:
    GameTestEnvironment m_env;
    engine::GLView m_view;
    AppDelegate m_app;
    HeadlessDirector m_director;
};

}  // namespace vftest
