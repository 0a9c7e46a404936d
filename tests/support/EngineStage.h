#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

namespace vftest {

// Lets go of every node and cached texture while their renderer still lives, then detaches the
// director and the texture cache from it, so the next test starts from a clean stage.
inline void clearEngineStage() {
    engine::AutoreleasePool::getInstance().clear();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::TextureCache::getInstance()->setRenderer(nullptr);
    engine::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace vftest
